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

std::unique_ptr<btCollisionShape> SphereCollider::makeShape() const {
  return std::make_unique<btSphereShape>(std::abs(radius_));
}

glm::vec3 SphereCollider::shapeScaling(glm::vec3 worldScale) const {
  const glm::vec3 s = Collider::shapeScaling(worldScale);
  return glm::vec3(std::max({s.x, s.y, s.z}));
}

}  // namespace topple
