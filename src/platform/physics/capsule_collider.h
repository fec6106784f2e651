#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace topple {

// A capsule along one local axis (`direction` 0 = x, 1 = y, 2 = z), `height` from end to end
// including both caps, centred at `center`. A height below twice the radius makes a sphere. Under
// scale the straight part grows with the axis's scale factor and the radius with the larger of
// the other two.
class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  float height() const { return height_; }
  std::int32_t direction() const { return direction_; }
  glm::vec3 center() const { return center_; }

  void visitFields(FieldVisitor& v) override;

 protected:
  std::unique_ptr<btCollisionShape> makeShape(glm::vec3 worldScale) const override;
  std::optional<glm::vec3> shapeScaling(glm::vec3 worldScale) const override;
  glm::vec3 shapeCenter() const override { return center_; }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  std::int32_t direction_ = 1;
  glm::vec3 center_{0.0f};
};

}  // namespace topple
