#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/mesh/mesh.h"

namespace topple::render {

// The mesh its object's renderer draws. Files name a built-in mesh ("Box", "Prism", "Cylinder",
// "Plane") and may give it a size: a built-in mesh is one unit across, stretched to `size`, so
// content sizes a mesh (and a MeshCollider's hull, taken from it) without the object's scale,
// which game code may set. Code may set any mesh. A name that is no built-in mesh leaves the filter without a
// mesh: it draws nothing and has no bounds. The field reader accepts any string, so content
// checks ask isKnownMesh(meshName()) to refuse such files.
class MeshFilter : public Component {
 public:
  static bool isKnownMesh(std::string_view name);

  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
  // The name follows the mesh (empty for none).
  void setMesh(std::shared_ptr<const Mesh> mesh);
  const std::string& meshName() const { return meshName_; }
  glm::vec3 size() const { return size_; }

  // The mesh's bounds in its own space, computed once per mesh; nullopt without a mesh.
  const std::optional<Bounds>& localBounds() const { return localBounds_; }
  // The same for every filter that holds the same mesh, and different for different meshes (also
  // for a mesh made where a freed one was), so that a cache keyed by it notices a new mesh while
  // the renderers of one mesh share its batch and its GPU buffers. 0 without a mesh.
  std::uint64_t meshStamp() const { return meshStamp_; }
  // The materials that faces of the mesh carry, each once, in face order; found once per mesh,
  // as drawing asks for them every frame.
  const std::vector<const Material*>& materialsOnFaces() const { return materialsOnFaces_; }

  void visitFields(FieldVisitor& v) override;
  std::vector<ContentFault> contentFaults() const override;

  // A face of the mesh that carries a material of its own, as files and dumps give it.
  struct FaceMaterial {
    std::int32_t face = 0;
    Material material;
    bool fit = false;
    glm::vec2 uvScale{1.0f};
    void visitFields(FieldVisitor& v);
    friend bool operator==(const FaceMaterial&, const FaceMaterial&) = default;
  };

 private:
  std::vector<FaceMaterial> faceMaterials() const;
  void putOn(const std::vector<FaceMaterial>& faces);
  void holdNamedMesh();

  void hold(std::shared_ptr<const Mesh> mesh);

  std::string meshName_;
  glm::vec3 size_{1.0f};
  // The size the held built-in mesh was made at, so that a reader's new size rebuilds it.
  glm::vec3 heldSize_{1.0f};
  std::shared_ptr<const Mesh> mesh_;
  std::optional<Bounds> localBounds_;
  std::vector<const Material*> materialsOnFaces_;
  std::uint64_t meshStamp_ = 0;
};

}  // namespace topple::render
