#pragma once

#include <vector>

#include "platform/physics/collider.h"

namespace topple {

// The convex hull of the mesh of its object's MeshFilter, in the object's local space, taken
// when the collider joins the physics world (or its body is rebuilt). The hull's points are
// pulled in by Bullet's collision margin, so the surface, margin included, lies on the mesh: a
// unit "Box" rests with its centre 0.5 above the floor.
class MeshCollider : public Collider {
 public:
  // A file that gives the collider no MeshFilter beside it.
  std::vector<ContentFault> contentFaults() const override;

 protected:
  std::unique_ptr<btCollisionShape> makeShape() const override;
};

}  // namespace topple
