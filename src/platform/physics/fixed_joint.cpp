/*
 * Supplies the Bullet constraint that welds two bodies together and registers the component under
 * its name; the joint base class and its link decide when the constraint is made and dropped.
 */
#include "platform/physics/fixed_joint.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <btBulletDynamicsCommon.h>

#include "platform/engine/component_registry.h"

namespace topple {
namespace {
const ComponentRegistration<FixedJoint> registration("FixedJoint");
}  // namespace

std::unique_ptr<btTypedConstraint> FixedJoint::makeConstraint(btRigidBody& a, btRigidBody& b,
                                                              const btTransform& frameInA,
                                                              const btTransform& frameInB) const {
  return std::make_unique<btFixedConstraint>(a, b, frameInA, frameInB);
}

}  // namespace topple
