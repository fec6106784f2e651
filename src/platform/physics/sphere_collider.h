#pragma once

#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace topple {

// A sphere centred at `center` in the object's local space. It stays round under any scale: the
// radius grows with the largest of the object's three scale factors.
class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  glm::vec3 center() const { return center_; }

  void visitFields(FieldVisitor& v) override;

 protected:
  std::unique_ptr<btCollisionShape> makeShape(glm::vec3 worldScale) const override;
  std::optional<glm::vec3> shapeScaling(glm::vec3 worldScale) const override;
  glm::vec3 shapeCenter() const override { return center_; }

 private:
  float radius_ = 0.5f;
  glm::vec3 center_{0.0f};
};

}  // namespace topple
