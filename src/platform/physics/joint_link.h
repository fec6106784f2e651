#pragma once

#include <memory>

#include <btBulletDynamicsCommon.h>

namespace topple {

class Joint;
class PhysicsBody;
struct BulletWorld;

// What the physics world keeps for one live joint (it goes when the joint stops being live): its
// Bullet constraint while both ends are in the world, and the feedback that says what the
// constraint carried in the last step.
class JointLink {
 public:
  explicit JointLink(Joint& joint) : joint_(&joint) {}
  ~JointLink();
  JointLink(const JointLink&) = delete;

  Joint& joint() const { return *joint_; }

  bool connected() const { return constraint_ != nullptr; }
  bool broken() const { return broken_; }
  bool uses(const PhysicsBody& body) const { return &body == body_ || &body == other_; }

  // Ties `body` (the joint's own) to `other`, or to the world when other is null, in the
  // placement they have now.
  void connect(BulletWorld& bullet, PhysicsBody& body, PhysicsBody* other);
  // Takes the constraint out of the world and wakes both bodies.
  void disconnect(BulletWorld& bullet);
  // After a step: when the force or the torque at the anchor exceeded its limit, lets go of both
  // bodies for good and returns true.
  bool breakIfOverLimit(BulletWorld& bullet);

 private:
  bool overLimit() const;

  Joint* joint_;
  PhysicsBody* body_ = nullptr;
  PhysicsBody* other_ = nullptr;
  btVector3 anchorInBody_{0.0f, 0.0f, 0.0f};
  std::unique_ptr<btTypedConstraint> constraint_;
  btJointFeedback feedback_{};
  bool broken_ = false;
};

}  // namespace topple
