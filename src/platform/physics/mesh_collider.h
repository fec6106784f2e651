#pragma once

#include <vector>

#include "platform/physics/collider.h"

namespace topple {

// The convex hull of the mesh of its object's MeshFilter, in the object's local space, taken
// when the collider joins the physics world (or its body is rebuilt). The hull is made at the
// object's world scale and its points pulled in by Bullet's collision margin, so the surface,
// margin included, lies on the scaled mesh: a unit "Box" rests with its centre 0.5 above the
// floor, at any scale. A new scale makes a new hull at the next physics step.
class MeshCollider : public Collider {
 public:
  // A file that gives the collider no MeshFilter beside it.
  std::vector<ContentFault> contentFaults() const override;

 protected:
  std::unique_ptr<btCollisionShape> makeShape(glm::vec3 worldScale) const override;
  std::optional<glm::vec3> shapeScaling(glm::vec3) const override { return std::nullopt; }
};

}  // namespace topple
