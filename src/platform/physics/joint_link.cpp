#include "platform/physics/joint_link.h"

#include <glm/gtx/quaternion.hpp>

#include "platform/engine/scene_object.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_body.h"

namespace topple {
namespace {

// The joint's frame in its own body: at the anchor, its z axis along the joint's axis.
btTransform frameInBody(const Joint& joint) {
  const glm::vec3 anchor = joint.anchor() * worldScale(joint.object());
  const glm::vec3 axis = glm::length(joint.axis()) > 0.0f ? glm::normalize(joint.axis()) : glm::vec3(1, 0, 0);
  return toBullet(anchor, glm::rotation(glm::vec3(0.0f, 0.0f, 1.0f), axis));
}

}  // namespace

JointLink::~JointLink() = default;

void JointLink::connect(BulletWorld& bullet, PhysicsBody& body, PhysicsBody* other) {
  body_ = &body;
  other_ = other;
  btRigidBody& a = body.rigid();
  btRigidBody& b = other != nullptr ? other->rigid() : bullet.fixedBody;
  const btTransform frameInA = frameInBody(*joint_);
  const btTransform frameInB = b.getWorldTransform().inverse() * a.getWorldTransform() * frameInA;
  anchorInBody_ = frameInA.getOrigin();
  constraint_ = joint_->makeConstraint(a, b, frameInA, frameInB);
  feedback_ = btJointFeedback{};
  constraint_->setJointFeedback(&feedback_);
  constraint_->enableFeedback(true);
  bullet.world.addConstraint(constraint_.get(), true);  // joined bodies do not collide
  a.activate(true);
}

void JointLink::disconnect(BulletWorld& bullet) {
  if (!constraint_) return;
  bullet.world.removeConstraint(constraint_.get());
  // A sleeping body would not notice that it lost its hold.
  constraint_->getRigidBodyA().activate(true);
  constraint_->getRigidBodyB().activate(true);
  constraint_.reset();
  body_ = nullptr;
  other_ = nullptr;
}

bool JointLink::breakIfOverLimit(BulletWorld& bullet) {
  if (!constraint_ || !overLimit()) return false;
  disconnect(bullet);
  broken_ = true;
  return true;
}

bool JointLink::overLimit() const {
  // The feedback gives the force on body B and the torque about B's centre of mass; the torque
  // the joint carries is the one about its anchor.
  const btRigidBody& b = constraint_->getRigidBodyB();
  const btVector3 force = feedback_.m_appliedForceBodyB;
  const btVector3 anchor = constraint_->getRigidBodyA().getWorldTransform() * anchorInBody_;
  const btVector3 torque = feedback_.m_appliedTorqueBodyB - (anchor - b.getCenterOfMassPosition()).cross(force);
  return force.length() > joint_->breakForce() || torque.length() > joint_->breakTorque();
}

}  // namespace topple
