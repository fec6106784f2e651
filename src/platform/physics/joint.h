#pragma once

#include <limits>
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace topple {

class JointLink;
class Rigidbody;

// The base of the joints. A joint sits on an object with a Rigidbody and ties that body to
// `connectedBody`, or to the world when that is empty or gone. `anchor` and `axis` are in the
// object's local space. When the force or the torque the joint carries, at its anchor, exceeds
// its break limit after a physics step, the joint breaks: it lets go of both bodies and its
// component is destroyed.
class Joint : public Component {
 public:
  Joint() = default;
  // Copies the fields only; the copy joins the physics world when it becomes live.
  Joint(const Joint& other);

  Rigidbody* connectedBody() const;
  glm::vec3 anchor() const { return anchor_; }
  glm::vec3 axis() const { return axis_; }
  float breakForce() const { return breakForce_; }
  float breakTorque() const { return breakTorque_; }
  // Checked after every physics step, from the next one on.
  void setBreakForce(float force) { breakForce_ = force; }
  void setBreakTorque(float torque) { breakTorque_ = torque; }

  void visitFields(FieldVisitor& v) override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class JointLink;
  friend class PhysicsWorld;

  // The Bullet constraint between a and b, given the joint's frame (anchor, axis along z) in each.
  virtual std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameInA,
                                                            const btTransform& frameInB) const = 0;

  JointLink* link_ = nullptr;  // set while the component is live
  Ref<Rigidbody> connectedBody_;
  glm::vec3 anchor_{0.0f};
  glm::vec3 axis_{1.0f, 0.0f, 0.0f};
  float breakForce_ = std::numeric_limits<float>::infinity();
  float breakTorque_ = std::numeric_limits<float>::infinity();
};

}  // namespace topple
