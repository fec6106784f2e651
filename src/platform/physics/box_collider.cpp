/*
 * Exposes a box collider's fields and builds its unscaled Bullet shape.
 */
#include "platform/physics/box_collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/engine/component_registry.h"
#include "platform/engine/field_visitor.h"
#include "platform/physics/bullet_convert.h"

namespace topple {
namespace {
const ComponentRegistration<BoxCollider> registration("BoxCollider");
}  // namespace

void BoxCollider::visitFields(FieldVisitor& v) {
  Collider::visitFields(v);
  v("size", size_);
  v("center", center_);
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(glm::vec3) const {
  // Bullet takes half extents: a size of (2, 4, 6) becomes (1, 2, 3). A negative size acts like
  // its positive counterpart.
  return std::make_unique<btBoxShape>(toBullet(glm::abs(size_) * 0.5f));
}

}  // namespace topple
