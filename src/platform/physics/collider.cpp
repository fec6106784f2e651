/*
 * Ties a collider to the physics world: enabling adds it, disabling removes it, and a changed
 * trigger flag asks for its body to be rebuilt.
 */
#include "platform/physics/collider.h"

#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/physics/collider_entry.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace topple {

// entry_ stays null in the copy, because an entry belongs to one collider.
Collider::Collider(const Collider& other) : Component(other), isTrigger_(other.isTrigger_) {}

void Collider::setTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  // Without an entry or a body there is nothing to rebuild yet, so only the flag changes.
  if (entry_ != nullptr && entry_->body != nullptr) engine().system<PhysicsWorld>()->rebuildLater(*entry_->body);
}

Rigidbody* Collider::attachedRigidbody() const {
  // The search starts at the collider's own object and passes over a disabled Rigidbody to look
  // further up.
  for (const SceneObject* o = &object(); o != nullptr; o = o->parent()) {
    Rigidbody* rigidbody = o->getComponent<Rigidbody>();
    if (rigidbody != nullptr && rigidbody->enabled()) return rigidbody;
  }
  return nullptr;
}

void Collider::visitFields(FieldVisitor& v) { v("isTrigger", isTrigger_); }

void Collider::onEnable() {
  if (PhysicsWorld* world = engine().system<PhysicsWorld>()) world->add(*this);
}

void Collider::onDisable() {
  if (PhysicsWorld* world = engine().system<PhysicsWorld>()) world->remove(*this);
}

}  // namespace topple
