#pragma once

#include <string>

#include "platform/physics/collider.h"

namespace topple {

// The convex hull of a built-in mesh (see builtinMesh), in the object's local space. The hull's
// points are pulled in by Bullet's collision margin, so the surface, margin included, lies on the
// mesh: a unit "Box" rests with its centre 0.5 above the floor.
class MeshCollider : public Collider {
 public:
  const std::string& mesh() const { return mesh_; }

  void visitFields(FieldVisitor& v) override;

 protected:
  std::unique_ptr<btCollisionShape> makeShape() const override;

 private:
  std::string mesh_ = "Box";
};

}  // namespace topple
