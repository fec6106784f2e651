/*
 * Keeps a body's settings on the component and passes them to Bullet through body_, which
 * PhysicsWorld sets and clears as the component is enabled and disabled. Settings are stored with
 * or without a body, but velocities live only in Bullet. Gravity and constraints reach a live body
 * at once, while the kinematic flag waits for a rebuild.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_world.h"

namespace topple {
namespace {

const ComponentRegistration<Rigidbody> registration("Rigidbody");

constexpr std::int32_t freezeFlags = Rigidbody::FreezeAll;

}  // namespace

// body_ stays null, so the copy never drives the original's body. A new field has to be added to
// this list by hand.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_),
      constraints_(other.constraints_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      continuousCollision_(other.continuousCollision_) {}

void Rigidbody::visitFields(FieldVisitor& v) {
  v("mass", mass_);
  v("isKinematic", isKinematic_);
  v("useGravity", useGravity_);
  v("constraints", constraints_);
  v("drag", drag_);
  v("angularDrag", angularDrag_);
  v("continuousCollision", continuousCollision_);
  // The visitor may have written any value; bits above the six flags are dropped, so 65 becomes 1.
  constraints_ &= freezeFlags;
}

void Rigidbody::onEnable() {
  if (PhysicsWorld* world = engine().system<PhysicsWorld>()) world->add(*this);
}

void Rigidbody::onDisable() {
  if (PhysicsWorld* world = engine().system<PhysicsWorld>()) world->remove(*this);
}

void Rigidbody::setKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  // Bullet needs the body out of the world to change between kinematic and dynamic.
  if (body_ != nullptr) engine().system<PhysicsWorld>()->rebuildLater(*body_);
}

void Rigidbody::setUseGravity(bool use) {
  useGravity_ = use;
  if (body_ != nullptr) body_->applyGravity();
}

void Rigidbody::setConstraints(std::int32_t constraints) {
  constraints_ = constraints & freezeFlags;
  if (body_ != nullptr) body_->applyConstraints();
}

// Both tests are needed because the body's motion changes only at the rebuild: after
// setKinematic(true) it is still Dynamic, and after setKinematic(false) still Kinematic. Either
// way, writes are ignored until then.
PhysicsBody* Rigidbody::dynamicBody() const {
  return body_ != nullptr && body_->motion() == PhysicsBody::Motion::Dynamic && !isKinematic_ ? body_ : nullptr;
}

// Relies on the flags lying in x, y, z order from firstFlag: FreezeRotationX is 8, and shifted by
// axis 1 it gives 16, FreezeRotationY.
glm::vec3 Rigidbody::withoutFrozen(glm::vec3 v, std::int32_t firstFlag) const {
  for (int axis = 0; axis < 3; ++axis)
    if ((constraints_ & (firstFlag << axis)) != 0) v[axis] = 0.0f;
  return v;
}

glm::vec3 Rigidbody::velocity() const {
  return body_ != nullptr ? toGlm(body_->rigid().getLinearVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::setVelocity(glm::vec3 velocity) {
  PhysicsBody* body = dynamicBody();
  if (body == nullptr) return;
  // Bullet's linear factors hold back what a step adds, not a velocity set directly.
  body->rigid().setLinearVelocity(toBullet(withoutFrozen(velocity, FreezePositionX)));
  body->rigid().activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
  return body_ != nullptr ? toGlm(body_->rigid().getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::setAngularVelocity(glm::vec3 velocity) {
  PhysicsBody* body = dynamicBody();
  if (body == nullptr) return;
  body->rigid().setAngularVelocity(toBullet(withoutFrozen(velocity, FreezeRotationX)));
  body->rigid().activate(true);
}

void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
  PhysicsBody* body = dynamicBody();
  if (body == nullptr) return;
  btRigidBody& rigid = body->rigid();
  rigid.activate(true);
  // Frozen axes need no filter here, as Bullet scales central forces and impulses by the linear
  // factor. An impulse of 6 on a mass of 2 changes the velocity by 3 at once.
  if (mode == ForceMode::Impulse) rigid.applyCentralImpulse(toBullet(force));
  else rigid.applyCentralForce(toBullet(force));
}

bool Rigidbody::isSleeping() const {
  PhysicsBody* body = dynamicBody();
  // A body still waiting for its first rebuild is not in the world and does not count as asleep.
  return body != nullptr && body->inWorld() && !body->rigid().isActive();
}

}  // namespace topple
