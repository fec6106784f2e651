/*
 * Turns the faces of a mesh that carry one given material into a list of separate triangles, fit
 * for drawing without an index buffer.
 */
#include "platform/render/mesh_geometry.h"

namespace topple::render {

std::vector<MeshVertex> flatShadedTriangles(const Mesh& mesh, const Material* material) {
  std::vector<MeshVertex> vertices;
  for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
    const MeshFace& face = mesh.faces[f];
    if (face.corners.size() < 3 || face.material.get() != material) continue;
    const glm::vec3 normal = mesh.faceNormal(f);
    const std::vector<glm::vec2> uvs = mesh.faceUvs(f);
    // A quad gives corners 0, 1, 2 and then 0, 2, 3.
    for (std::size_t i = 2; i < face.corners.size(); ++i)
      for (std::size_t c : {std::size_t{0}, i - 1, i})
        vertices.push_back({mesh.vertices[face.corners[c]], normal, uvs[c]});
  }
  return vertices;
}

}  // namespace topple::render
