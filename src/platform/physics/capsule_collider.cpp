/*
 * Builds a capsule shape along the chosen axis and works out the local scaling that fits it to an
 * object's scale.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/engine/component_registry.h"
#include "platform/engine/field_visitor.h"

namespace topple {
namespace {
const ComponentRegistration<CapsuleCollider> registration("CapsuleCollider");
}  // namespace

void CapsuleCollider::visitFields(FieldVisitor& v) {
  Collider::visitFields(v);
  v("radius", radius_);
  v("height", height_);
  v("direction", direction_);
  v("center", center_);
  // Runs after the visitor, which may have written the field: 7 becomes 2.
  direction_ = std::clamp(direction_, 0, 2);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(glm::vec3) const {
  // Radius 0.5 and height 2 leave a straight part of 1; height 0.6 would leave -0.4 and is held at
  // 0.
  const float radius = std::abs(radius_);
  // Bullet's height is the straight part between the caps.
  const float straight = std::max(0.0f, std::abs(height_) - 2.0f * radius);
  switch (direction_) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(radius, straight);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(radius, straight);
    default:
      return std::make_unique<btCapsuleShape>(radius, straight);
  }
}

std::optional<glm::vec3> CapsuleCollider::shapeScaling(glm::vec3 worldScale) const {
  const int axis = std::clamp(direction_, 0, 2);
  // Both axes across the capsule get one factor, which keeps its section round: direction 1 under
  // scale (2, 3, 4) gives (4, 3, 4).
  glm::vec3 scaling(std::max(worldScale[(axis + 1) % 3], worldScale[(axis + 2) % 3]));
  scaling[axis] = worldScale[axis];
  return scaling;
}

}  // namespace topple
