#include "platform/mesh/mesh_filter.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/component_registry.h"
#include "platform/engine/field_visitor.h"

namespace topple::render {
namespace {

const ComponentRegistration<MeshFilter> registration("MeshFilter");

std::uint64_t stampOf(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh) return 0;
  struct Known {
    std::weak_ptr<const Mesh> mesh;
    std::uint64_t stamp = 0;
  };
  static std::unordered_map<const Mesh*, Known> known;
  static std::uint64_t last = 0;
  // A live mesh at this address is this one; an expired one was freed and this one took its place.
  Known& k = known[mesh.get()];
  if (k.stamp == 0 || k.mesh.expired()) k = {mesh, ++last};
  return k.stamp;
}

}  // namespace

bool MeshFilter::isKnownMesh(std::string_view name) { return builtinMesh(name) != nullptr; }

void MeshFilter::setMesh(std::shared_ptr<const Mesh> mesh) {
  meshName_ = mesh ? mesh->name : std::string();
  size_ = heldSize_ = glm::vec3(1.0f);
  hold(std::move(mesh));
}

std::vector<ContentFault> MeshFilter::contentFaults() const {
  if (isKnownMesh(meshName_)) return {};
  return {{"", "/mesh", "unknown mesh \"" + meshName_ + "\": the built-in meshes are Box, Prism, Cylinder and Plane"}};
}

void MeshFilter::FaceMaterial::visitFields(FieldVisitor& v) {
  v("face", face);
  v("material", material);
  v("fit", fit);
  v("uvScale", uvScale);
}

std::vector<MeshFilter::FaceMaterial> MeshFilter::faceMaterials() const {
  std::vector<FaceMaterial> found;
  if (!mesh_) return found;
  for (std::size_t i = 0; i < mesh_->faces.size(); ++i) {
    const MeshFace& face = mesh_->faces[i];
    if (face.material)
      found.push_back({static_cast<std::int32_t>(i), *face.material, face.uvFill == UvFill::Fit, face.uvScale});
  }
  return found;
}

void MeshFilter::putOn(const std::vector<FaceMaterial>& faces) {
  if (!mesh_) return;
  auto rebuilt = std::make_shared<Mesh>(*mesh_);
  for (const FaceMaterial& f : faces) {
    if (f.face < 0 || f.face >= static_cast<std::int32_t>(rebuilt->faces.size())) continue;
    MeshFace& face = rebuilt->faces[f.face];
    face.material = std::make_shared<const Material>(f.material);
    face.uvFill = f.fit ? UvFill::Fit : UvFill::Tile;
    face.uvScale = f.uvScale;
  }
  hold(std::move(rebuilt));
}

void MeshFilter::visitFields(FieldVisitor& v) {
  v("mesh", meshName_);
  v("size", size_);
  holdNamedMesh();
  // What the faces wear: a dump shows a skin the game put on, a reader puts one on.
  std::vector<FaceMaterial> faces = faceMaterials();
  const std::vector<FaceMaterial> worn = faces;
  v("faceMaterials", faces);
  if (faces != worn) putOn(faces);
}

void MeshFilter::holdNamedMesh() {
  // Only a reader changes the name or the size. A dump or a clone's reference remapping visits
  // too, and must keep a mesh that code set, which may be no built-in one.
  const bool nameChanged = mesh_ ? mesh_->name != meshName_ : !meshName_.empty();
  if (!nameChanged && size_ == heldSize_) return;
  heldSize_ = size_;
  const std::shared_ptr<const Mesh> builtin = builtinMesh(meshName_);
  hold(builtin && size_ != glm::vec3(1.0f) ? scaledMesh(*builtin, size_) : builtin);
}

void MeshFilter::hold(std::shared_ptr<const Mesh> mesh) {
  mesh_ = std::move(mesh);
  localBounds_ = mesh_ ? std::optional<Bounds>(mesh_->bounds()) : std::nullopt;
  materialsOnFaces_.clear();
  if (mesh_)
    for (const MeshFace& face : mesh_->faces)
      if (face.material &&
          std::find(materialsOnFaces_.begin(), materialsOnFaces_.end(), face.material.get()) == materialsOnFaces_.end())
        materialsOnFaces_.push_back(face.material.get());
  meshStamp_ = stampOf(mesh_);
}

}  // namespace topple::render
