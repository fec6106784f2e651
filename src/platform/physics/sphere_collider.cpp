/*
 * Supplies Bullet with a sphere of unscaled radius and, separately, the uniform scaling to apply
 * to it.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/engine/component_registry.h"
#include "platform/engine/field_visitor.h"

namespace topple {
namespace {
const ComponentRegistration<SphereCollider> registration("SphereCollider");
}  // namespace

void SphereCollider::visitFields(FieldVisitor& v) {
  Collider::visitFields(v);
  v("radius", radius_);
  v("center", center_);
}

// Ignores the scale, which shapeScaling reports instead. A radius of -0.5 gives the same sphere as
// 0.5.
std::unique_ptr<btCollisionShape> SphereCollider::makeShape(glm::vec3) const {
  return std::make_unique<btSphereShape>(std::abs(radius_));
}

// A world scale of (1, 3, 2) becomes (3, 3, 3), which keeps the sphere round.
std::optional<glm::vec3> SphereCollider::shapeScaling(glm::vec3 worldScale) const {
  return glm::vec3(std::max({worldScale.x, worldScale.y, worldScale.z}));
}

}  // namespace topple
