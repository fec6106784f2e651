#pragma once

#include "platform/physics/joint.h"

namespace topple {

// Lets the two bodies turn about `axis` through `anchor` only.
class HingeJoint : public Joint {
 private:
  std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameInA,
                                                    const btTransform& frameInB) const override;
};

}  // namespace topple
