#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/engine/component.h"

namespace topple {

class PhysicsBody;

enum class ForceMode {
  Force,    // a continuous force in newtons, applied over the next physics step
  Impulse,  // an instant change of momentum (mass times velocity)
};

// Makes its object a simulated body: gravity, forces and contacts move it, and the physics world
// writes its pose back to the object after each step. Its colliders are those on its object and
// on its children. Moving the object by code teleports the body; a kinematic body is moved only
// by code and pushes the dynamic bodies in its way. The centre of mass is the object's origin.
class Rigidbody : public Component {
 public:
  // Freeze flags for `constraints`, about the world axes. Frozen position axes keep their
  // coordinate; frozen rotation axes do not turn. Combine them with |.
  static constexpr std::int32_t FreezePositionX = 1 << 0;
  static constexpr std::int32_t FreezePositionY = 1 << 1;
  static constexpr std::int32_t FreezePositionZ = 1 << 2;
  static constexpr std::int32_t FreezeRotationX = 1 << 3;
  static constexpr std::int32_t FreezeRotationY = 1 << 4;
  static constexpr std::int32_t FreezeRotationZ = 1 << 5;
  static constexpr std::int32_t FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
  static constexpr std::int32_t FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
  static constexpr std::int32_t FreezeAll = FreezePosition | FreezeRotation;

  Rigidbody() = default;
  // Copies the fields only; the copy gets its own body when it becomes live.
  Rigidbody(const Rigidbody& other);

  float mass() const { return mass_; }
  bool isKinematic() const { return isKinematic_; }
  // Takes effect at the next physics step.
  void setKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  std::int32_t constraints() const { return constraints_; }
  void setConstraints(std::int32_t constraints);
  // Velocity decays as e^(-drag * t); angular drag does the same for turning.
  float drag() const { return drag_; }
  float angularDrag() const { return angularDrag_; }
  // Sweeps a fast body's motion each step so it cannot pass through thin colliders (bullets).
  bool continuousCollision() const { return continuousCollision_; }

  // Velocities in world space (angular in radians per second). Writes wake the body; frozen
  // components are dropped. A body that is not live (its object inactive) reads zero and ignores
  // writes and forces.
  glm::vec3 velocity() const;
  void setVelocity(glm::vec3 velocity);
  glm::vec3 angularVelocity() const;
  void setAngularVelocity(glm::vec3 velocity);
  void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  // A dynamic body at rest long enough stops being simulated until something touches it.
  bool isSleeping() const;

  void visitFields(FieldVisitor& v) override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsBody;
  friend class PhysicsWorld;

  // The body only while the component is live and its body simulated (not kinematic).
  PhysicsBody* dynamicBody() const;
  glm::vec3 withoutFrozen(glm::vec3 v, std::int32_t firstFlag) const;

  PhysicsBody* body_ = nullptr;  // set while the component is live
  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  std::int32_t constraints_ = 0;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool continuousCollision_ = false;
};

}  // namespace topple
