#pragma once

#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace topple {

// A box of `size` (before the object's scale) centred at `center` in the object's local space.
class BoxCollider : public Collider {
 public:
  glm::vec3 size() const { return size_; }
  glm::vec3 center() const { return center_; }

  void visitFields(FieldVisitor& v) override;

 protected:
  std::unique_ptr<btCollisionShape> makeShape(glm::vec3 worldScale) const override;
  glm::vec3 shapeCenter() const override { return center_; }

 private:
  glm::vec3 size_{1.0f};
  glm::vec3 center_{0.0f};
};

}  // namespace topple
