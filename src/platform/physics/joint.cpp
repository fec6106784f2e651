/*
 * Gives the joints their serialised fields and their entry to and exit from the physics world as
 * they are enabled and disabled; an engine without a PhysicsWorld is tolerated.
 */
#include "platform/physics/joint.h"

#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace topple {

// link_ is left at null, so the copy never shares the original's constraint.
Joint::Joint(const Joint& other)
    : Component(other),
      connectedBody_(other.connectedBody_),
      anchor_(other.anchor_),
      axis_(other.axis_),
      breakForce_(other.breakForce_),
      breakTorque_(other.breakTorque_) {}

Rigidbody* Joint::connectedBody() const { return connectedBody_.get(); }

void Joint::visitFields(FieldVisitor& v) {
  v("connectedBody", connectedBody_);
  v("anchor", anchor_);
  v("axis", axis_);
  v("breakForce", breakForce_);
  v("breakTorque", breakTorque_);
}

void Joint::onEnable() {
  if (PhysicsWorld* world = engine().system<PhysicsWorld>()) world->add(*this);
}

void Joint::onDisable() {
  if (PhysicsWorld* world = engine().system<PhysicsWorld>()) world->remove(*this);
}

}  // namespace topple
