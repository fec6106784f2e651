#pragma once

#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "platform/engine/component.h"

class btCollisionShape;

namespace topple {

class Rigidbody;
struct ColliderEntry;

// The base of every collider. Colliders on a Rigidbody's object and on its children (down to the
// next Rigidbody) form that body's one compound shape; a collider with no Rigidbody above it,
// together with the other such colliders of its object, forms a static body. The object's world
// scale scales the shape. A trigger takes no contact response: bodies pass through it and
// raise trigger entries instead of contacts. A disabled or destroyed collider takes no part.
class Collider : public Component {
 public:
  Collider() = default;
  // Copies the fields only; a copy joins the physics world when it becomes live.
  Collider(const Collider& other);

  bool isTrigger() const { return isTrigger_; }
  // Takes effect at the next physics step; may be called at any time, also from a contact or
  // trigger handler.
  void setTrigger(bool trigger);

  // The nearest enabled Rigidbody on this object or its ancestors, or nullptr (a static collider).
  Rigidbody* attachedRigidbody() const;

  void visitFields(FieldVisitor& v) override;
  void onEnable() override;
  void onDisable() override;

 protected:
  // The shape for an object of this world scale (each factor positive), centred on the shape's
  // own origin; nullptr when there is none to make (no mesh).
  virtual std::unique_ptr<btCollisionShape> makeShape(glm::vec3 worldScale) const = 0;
  // The shape's local scaling for an object of this world scale; nullopt for a shape that takes
  // the scale in when it is made (a hull, whose margin must not scale), which a new scale
  // replaces with a new shape.
  virtual std::optional<glm::vec3> shapeScaling(glm::vec3 worldScale) const { return worldScale; }
  // Where the shape's origin sits in the collider object's local (unscaled) space.
  virtual glm::vec3 shapeCenter() const { return glm::vec3(0.0f); }

 private:
  friend class PhysicsBody;
  friend class PhysicsWorld;
  ColliderEntry* entry_ = nullptr;  // set while the collider takes part
  bool isTrigger_ = false;
};

}  // namespace topple
