#include "platform/physics/hinge_joint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/engine/component_registry.h"

namespace topple {
namespace {
const ComponentRegistration<HingeJoint> registration("HingeJoint");
}  // namespace

std::unique_ptr<btTypedConstraint> HingeJoint::makeConstraint(btRigidBody& a, btRigidBody& b,
                                                              const btTransform& frameInA,
                                                              const btTransform& frameInB) const {
  // A Bullet hinge turns about the z axis of its frames.
  return std::make_unique<btHingeConstraint>(a, b, frameInA, frameInB);
}

}  // namespace topple
