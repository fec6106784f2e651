#include "platform/render/mesh_geometry.h"

#include <cmath>

namespace topple::render {
namespace {

// Newell's method: the normal of a whole polygon, robust where its first three corners are
// nearly in a line.
glm::vec3 faceNormal(const Mesh& mesh, const MeshFace& face) {
  glm::vec3 sum{0.0f};
  for (std::size_t i = 0; i < face.corners.size(); ++i) {
    const glm::vec3& a = mesh.vertices[face.corners[i]];
    const glm::vec3& b = mesh.vertices[face.corners[(i + 1) % face.corners.size()]];
    sum += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
  }
  const float length = glm::length(sum);
  return length > 0.0f ? sum / length : glm::vec3(0.0f, 1.0f, 0.0f);
}

// The image's right and up directions on a face: right = up x outward-view direction in this
// left-handed frame; up is +Y on walls and +Z on floors and ceilings.
struct FaceAxes {
  glm::vec3 right;
  glm::vec3 up;
};

FaceAxes textureAxes(glm::vec3 normal) {
  const glm::vec3 a = glm::abs(normal);
  if (a.x >= a.y && a.x >= a.z) return {{0.0f, 0.0f, normal.x > 0.0f ? 1.0f : -1.0f}, {0.0f, 1.0f, 0.0f}};
  if (a.z >= a.y) return {{normal.z > 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
  return {{normal.y > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
}

MeshVertex vertexOf(const glm::vec3& position, const glm::vec3& normal, const FaceAxes& axes) {
  // Rows of an image run from the top, so v grows downwards.
  return {position, normal, {glm::dot(position, axes.right) + 0.5f, 0.5f - glm::dot(position, axes.up)}};
}

}  // namespace

std::vector<MeshVertex> flatShadedTriangles(const Mesh& mesh) {
  std::vector<MeshVertex> vertices;
  for (const MeshFace& face : mesh.faces) {
    if (face.corners.size() < 3) continue;
    const glm::vec3 normal = faceNormal(mesh, face);
    const FaceAxes axes = textureAxes(normal);
    const glm::vec3& first = mesh.vertices[face.corners[0]];
    for (std::size_t i = 2; i < face.corners.size(); ++i)
      for (const glm::vec3* corner : {&first, &mesh.vertices[face.corners[i - 1]], &mesh.vertices[face.corners[i]]})
        vertices.push_back(vertexOf(*corner, normal, axes));
  }
  return vertices;
}

}  // namespace topple::render
