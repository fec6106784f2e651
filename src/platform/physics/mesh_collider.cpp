/*
 * Builds a convex hull collision shape from the vertices of the MeshFilter on the same object. The
 * vertices are scaled first, then shrunk by Bullet's margin, then handed over as hull points. A
 * missing filter is reported as a content fault, while a missing or empty mesh shows only when the
 * shape is made, which then yields null.
 */
#include "platform/physics/mesh_collider.h"

#include <vector>

#include <LinearMath/btConvexHullComputer.h>
#include <btBulletCollisionCommon.h>

#include "platform/base/log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/mesh/mesh_filter.h"

namespace topple {
namespace {

const ComponentRegistration<MeshCollider> registration("MeshCollider");

// Bullet's default margin for convex shapes, which a hull adds outside its points.
constexpr float hullMargin = 0.04f;
// A mesh thinner than a few margins keeps at least this share of its inner radius.
constexpr float shrinkClamp = 0.25f;

}  // namespace

std::vector<ContentFault> MeshCollider::contentFaults() const {
  if (object().getComponent<render::MeshFilter>() != nullptr) return {};
  return {{"", "", "a MeshCollider takes its hull from a MeshFilter on the same object, and there is none"}};
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(glm::vec3 worldScale) const {
  const auto* filter = object().getComponent<render::MeshFilter>();
  const Mesh* mesh = filter != nullptr ? filter->mesh().get() : nullptr;
  if (mesh == nullptr || mesh->vertices.empty()) {
    log::error(object().path() + ": MeshCollider: no mesh to take a hull from (it needs a MeshFilter with a mesh)");
    return nullptr;
  }
  std::vector<glm::vec3> points;
  points.reserve(mesh->vertices.size());
  for (const glm::vec3& v : mesh->vertices) points.push_back(v * worldScale);
  btConvexHullComputer hull;
  // The shrink is capped at shrinkClamp times the hull's inner radius. A unit box has radius 0.5
  // and cap 0.125, so the full 0.04 applies; a slab 0.1 thick has radius 0.05 and moves by 0.0125.
  hull.compute(&points[0].x, static_cast<int>(sizeof(glm::vec3)), static_cast<int>(points.size()), hullMargin,
               shrinkClamp);
  auto shape = std::make_unique<btConvexHullShape>();
  // False puts off the bounds update, so recalcLocalAabb must follow the loop.
  for (int i = 0; i < hull.vertices.size(); ++i) shape->addPoint(hull.vertices[i], false);
  shape->recalcLocalAabb();
  shape->setMargin(hullMargin);
  return shape;
}

}  // namespace topple
