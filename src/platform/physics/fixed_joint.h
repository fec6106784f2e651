#pragma once

#include "platform/physics/joint.h"

namespace topple {

// Holds the two bodies in the placement they had when the joint took hold.
class FixedJoint : public Joint {
 private:
  std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameInA,
                                                    const btTransform& frameInB) const override;
};

}  // namespace topple
