#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/mesh/mesh.h"

namespace topple::render {

// A corner of a drawn triangle, as the GPU takes it.
struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec2 uv{0.0f};
};

// The mesh as flat-shaded triangles, three vertices each: every face fanned from its first
// corner, each vertex with its face's normal and a planar texture coordinate. The coordinate
// projects the face on the two axes across its dominant one, oriented so an image reads upright
// and unmirrored from outside; one unit of the mesh is one repeat of the texture, and a unit
// box's face shows the image once, unless the face's fill mode and scale say otherwise
// (Mesh::faceUvs). Only the faces of `material` are taken (null: the faces without one), so a
// mesh is drawn once per material on it. Faces with fewer than three corners draw nothing.
std::vector<MeshVertex> flatShadedTriangles(const Mesh& mesh, const Material* material = nullptr);

}  // namespace topple::render
