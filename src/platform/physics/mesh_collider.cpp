#include "platform/physics/mesh_collider.h"

#include <btBulletCollisionCommon.h>
#include <LinearMath/btConvexHullComputer.h>

#include "platform/engine/component_registry.h"
#include "platform/engine/field_visitor.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/mesh/mesh.h"

namespace topple {
namespace {

const ComponentRegistration<MeshCollider> registration("MeshCollider");

// Bullet's default margin for convex shapes, which a hull adds outside its points.
constexpr float hullMargin = 0.04f;
// A mesh thinner than a few margins keeps at least this share of its inner radius.
constexpr float shrinkClamp = 0.25f;

}  // namespace

void MeshCollider::visitFields(FieldVisitor& v) {
  Collider::visitFields(v);
  v("mesh", mesh_);
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape() const {
  const std::shared_ptr<const Mesh> mesh = builtinMesh(mesh_);
  if (!mesh || mesh->vertices.empty()) {
    log::error(object().path() + ": MeshCollider: no mesh named \"" + mesh_ + "\"");
    return nullptr;
  }
  btConvexHullComputer hull;
  hull.compute(&mesh->vertices[0].x, static_cast<int>(sizeof(glm::vec3)),
               static_cast<int>(mesh->vertices.size()), hullMargin, shrinkClamp);
  auto shape = std::make_unique<btConvexHullShape>();
  for (int i = 0; i < hull.vertices.size(); ++i) shape->addPoint(hull.vertices[i], false);
  shape->recalcLocalAabb();
  shape->setMargin(hullMargin);
  return shape;
}

}  // namespace topple
