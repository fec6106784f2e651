/*
 * Builds the four built-in meshes and derives triangles, normals, bounds and texture coordinates
 * from polygon faces. The longest path is faceUvs: the face's normal picks two image axes, each
 * corner is projected onto them, and a fitted face is then normalised before the scale is applied.
 * scaledMesh and withFace work on copies, so a mesh that others share stays as it was.
 */
#include "platform/mesh/mesh.h"

#include <cmath>
#include <map>

#include <glm/gtc/constants.hpp>

namespace topple {
namespace {

// Newell's method: the normal of a whole polygon, robust where its first three corners are
// nearly in a line.
glm::vec3 polygonNormal(const Mesh& mesh, const MeshFace& face) {
  glm::vec3 sum{0.0f};
  for (std::size_t i = 0; i < face.corners.size(); ++i) {
    const glm::vec3& a = mesh.vertices[face.corners[i]];
    const glm::vec3& b = mesh.vertices[face.corners[(i + 1) % face.corners.size()]];
    // The sum ends up twice the polygon's area long. For the built-in plane the four edges add
    // 100, 0, 100 and 0 to y, for an area of 100, and the normal comes out as +Y.
    sum += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
  }
  const float length = glm::length(sum);
  // A face without area, or with fewer than three corners, sums to zero; +Y then stands in, which
  // avoids a division by zero.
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
  // Ties go to x, then z: a normal of (0.7, 0.7, 0) is treated as a wall facing +x. The sign of
  // the normal flips the right axis, so opposite faces don't show the image mirrored.
  if (a.x >= a.y && a.x >= a.z) return {{0.0f, 0.0f, normal.x > 0.0f ? 1.0f : -1.0f}, {0.0f, 1.0f, 0.0f}};
  if (a.z >= a.y) return {{normal.z > 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
  return {{normal.y > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
}

// Rows of an image run from the top, so v grows downwards.
glm::vec2 tiledUv(const glm::vec3& position, const FaceAxes& axes) {
  // The halves put the middle of the image at the mesh's origin. On a wall of the unit box, y =
  // 0.5 gives v = 0, the image's top row, and y = -0.5 gives 1.
  return {glm::dot(position, axes.right) + 0.5f, 0.5f - glm::dot(position, axes.up)};
}

// Stretched so that the face's corners span [0, 1] on both axes; a face flat on an axis keeps 0.
void fitToUnitSquare(std::vector<glm::vec2>& uvs) {
  // Needs at least one element; faceUvs checks for that before it calls.
  glm::vec2 low = uvs.front(), high = uvs.front();
  for (const glm::vec2& uv : uvs) {
    low = glm::min(low, uv);
    high = glm::max(high, uv);
  }
  const glm::vec2 span = high - low;
  for (glm::vec2& uv : uvs)
    uv = {span.x > 0.0f ? (uv.x - low.x) / span.x : 0.0f, span.y > 0.0f ? (uv.y - low.y) / span.y : 0.0f};
}

MeshFace faceOf(std::vector<std::uint32_t> corners) {
  MeshFace face;
  face.corners = std::move(corners);
  return face;
}

}  // namespace

std::vector<std::uint32_t> Mesh::triangles() const {
  std::vector<std::uint32_t> indices;
  // Corners 0, 1, 2, 3 become 0, 1, 2 and 0, 2, 3, which keeps the face's winding. The fan relies
  // on faces being convex, and one with fewer than three corners adds nothing.
  for (const MeshFace& face : faces)
    for (std::size_t i = 2; i < face.corners.size(); ++i)
      indices.insert(indices.end(), {face.corners[0], face.corners[i - 1], face.corners[i]});
  return indices;
}

std::shared_ptr<const Mesh> scaledMesh(const Mesh& mesh, glm::vec3 factors) {
  auto scaled = std::make_shared<Mesh>(mesh);
  // Normals and texture coordinates are computed from the vertices on request, so they follow the
  // new size: a tiled box face scaled by 2 runs from -0.5 to 1.5, two repeats.
  for (glm::vec3& v : scaled->vertices) v *= factors;
  return scaled;
}

// An index past the end throws std::out_of_range here, while withFace ignores it.
glm::vec3 Mesh::faceNormal(std::size_t index) const { return polygonNormal(*this, faces.at(index)); }

std::vector<glm::vec2> Mesh::faceUvs(std::size_t index) const {
  const MeshFace& face = faces.at(index);
  const FaceAxes axes = textureAxes(faceNormal(index));
  std::vector<glm::vec2> uvs;
  for (std::uint32_t corner : face.corners) uvs.push_back(tiledUv(vertices[corner], axes));
  if (face.uvFill == UvFill::Fit && !uvs.empty()) fitToUnitSquare(uvs);
  for (glm::vec2& uv : uvs) uv *= face.uvScale;
  return uvs;
}

std::shared_ptr<const Mesh> withFace(const Mesh& mesh, std::size_t index, MeshFace face) {
  auto rebuilt = std::make_shared<Mesh>(mesh);
  if (index < rebuilt->faces.size()) rebuilt->faces[index] = std::move(face);
  return rebuilt;
}

Bounds Mesh::bounds() const {
  if (vertices.empty()) return {};
  // Starting from a vertex and not from zero keeps the origin out of the box when the mesh lies
  // away from it.
  Bounds b{vertices.front(), vertices.front()};
  for (const glm::vec3& v : vertices) {
    b.min = glm::min(b.min, v);
    b.max = glm::max(b.max, v);
  }
  return b;
}

namespace {

Mesh makeBox() {
  Mesh m{"Box", {}, {}};
  // Index 5, binary 101, becomes (0.5, -0.5, 0.5). The face lists below depend on this numbering.
  for (int i = 0; i < 8; ++i)
    m.vertices.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
  // Corner index bits: 1 = +x, 2 = +y, 4 = +z.
  m.faces = {faceOf({0, 2, 3, 1}),   // front (-z)
             faceOf({1, 3, 7, 5}),   // right (+x)
             faceOf({5, 7, 6, 4}),   // back (+z)
             faceOf({4, 6, 2, 0}),   // left (-x)
             faceOf({2, 6, 7, 3}),   // top (+y)
             faceOf({4, 0, 1, 5})};  // bottom (-y)
  return m;
}

Mesh makePrism() {
  Mesh m{"Prism", {}, {}};
  const glm::vec3 triangle[3] = {{-0.5f, 0.0f, -0.5f}, {0.0f, 0.0f, 0.5f}, {0.5f, 0.0f, -0.5f}};
  // The bottom layer goes first, so the corner above corner i is i + 3.
  for (float y : {-0.5f, 0.5f})
    for (const glm::vec3& corner : triangle) m.vertices.push_back(corner + glm::vec3(0.0f, y, 0.0f));
  // 0..2 bottom, 3..5 top.
  m.faces = {faceOf({3, 4, 5}),      // top
             faceOf({0, 2, 1}),      // bottom
             faceOf({0, 1, 4, 3}),   // left slant
             faceOf({1, 2, 5, 4}),   // right slant
             faceOf({2, 0, 3, 5})};  // back
  return m;
}

Mesh makeCylinder() {
  Mesh m{"Cylinder", {}, {}};
  for (int i = 0; i < cylinderSides; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / cylinderSides;
    const float x = 0.5f * std::sin(a), z = 0.5f * std::cos(a);
    // Bottom and top alternate: step i owns vertex 2i below and 2i + 1 above.
    m.vertices.emplace_back(x, -0.5f, z);
    m.vertices.emplace_back(x, 0.5f, z);
  }
  const auto n = static_cast<std::uint32_t>(cylinderSides);
  for (std::uint32_t i = 0; i < n; ++i) {
    // Wraps the last side round to the first vertices: for i = 47, j is 0 and the face is 94, 0,
    // 1, 95.
    const std::uint32_t j = (i + 1) % n;
    m.faces.push_back(faceOf({2 * i, 2 * j, 2 * j + 1, 2 * i + 1}));
  }
  MeshFace top, bottom;
  for (std::uint32_t i = 0; i < n; ++i) {
    top.corners.push_back(2 * i + 1);
    // Listed backwards, from 94 down to 0, so that this face winds to point down while the top
    // points up.
    bottom.corners.push_back(2 * (n - 1 - i));
  }
  m.faces.push_back(top);
  m.faces.push_back(bottom);
  return m;
}

Mesh makePlane() { return Mesh{"Plane", {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {faceOf({0, 1, 2, 3})}}; }

}  // namespace

std::shared_ptr<const Mesh> builtinMesh(std::string_view name) {
  // Built on the first call and shared from then on, so the same name gives the same object each
  // time. std::less<> lets find take the string_view without making a string.
  static const std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> meshes = {
      {"Box", std::make_shared<const Mesh>(makeBox())},
      {"Prism", std::make_shared<const Mesh>(makePrism())},
      {"Cylinder", std::make_shared<const Mesh>(makeCylinder())},
      {"Plane", std::make_shared<const Mesh>(makePlane())}};
  auto it = meshes.find(name);
  return it == meshes.end() ? nullptr : it->second;
}

}  // namespace topple
