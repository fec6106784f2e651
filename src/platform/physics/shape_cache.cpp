/*
 * Builds a key of nine floats from a shape and looks it up in a map of weak references, so equal
 * shapes resolve to one live object. Callers test a shape with shareable before handing it to
 * share, which casts on that assumption. The map owns no shape: one dies with its last user, and
 * its expired entry is refilled when an equal shape next arrives.
 */
#include "platform/physics/shape_cache.h"

#include <cstring>
#include <functional>
#include <string_view>

#include <btBulletCollisionCommon.h>

namespace topple {

// These three types derive from btConvexInternalShape, which the unchecked cast in share relies
// on.
bool ShapeCache::shareable(const btCollisionShape& shape) {
  const int type = shape.getShapeType();
  return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

std::size_t ShapeCache::KeyHash::operator()(const Key& key) const {
  return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(key.data()), sizeof(Key)));
}

std::shared_ptr<btCollisionShape> ShapeCache::share(std::unique_ptr<btCollisionShape> shape) {
  const auto& convex = static_cast<const btConvexInternalShape&>(*shape);
  // Null for boxes and spheres, whose axis entry in the key is then 0. Capsules along X, Y and Z
  // report the same shape type, so the axis has to tell them apart.
  const auto* capsule = dynamic_cast<const btCapsuleShape*>(shape.get());
  // A sphere sets only the first of its dimensions, its radius.
  const bool sphere = shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
  const btVector3& implicit = convex.getImplicitShapeDimensions();
  // Zeroes keep the unset components out of the key, where they could make two spheres of one
  // radius look different.
  const btVector3 dimensions = sphere ? btVector3(implicit.x(), 0.0f, 0.0f) : implicit;
  const btVector3& scaling = convex.getLocalScaling();
  const Key key = {static_cast<float>(shape->getShapeType()),
                   capsule != nullptr ? static_cast<float>(capsule->getUpAxis()) : 0.0f,
                   dimensions.x(),
                   dimensions.y(),
                   dimensions.z(),
                   scaling.x(),
                   scaling.y(),
                   scaling.z(),
                   convex.getMargin()};
  // A new key gets an empty weak pointer here, so lock below fails alike for a shape never seen
  // and for one already destroyed.
  std::weak_ptr<btCollisionShape>& known = shapes_[key];
  if (std::shared_ptr<btCollisionShape> alike = known.lock()) return alike;
  std::shared_ptr<btCollisionShape> shared = std::move(shape);
  known = shared;
  return shared;
}

}  // namespace topple
