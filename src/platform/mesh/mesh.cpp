#include "platform/mesh/mesh.h"

#include <cmath>
#include <map>

#include <glm/gtc/constants.hpp>

namespace topple {

std::vector<std::uint32_t> Mesh::triangles() const {
  std::vector<std::uint32_t> indices;
  for (const MeshFace& face : faces)
    for (std::size_t i = 2; i < face.corners.size(); ++i)
      indices.insert(indices.end(), {face.corners[0], face.corners[i - 1], face.corners[i]});
  return indices;
}

std::shared_ptr<const Mesh> scaledMesh(const Mesh& mesh, glm::vec3 factors) {
  auto scaled = std::make_shared<Mesh>(mesh);
  for (glm::vec3& v : scaled->vertices) v *= factors;
  return scaled;
}

Bounds Mesh::bounds() const {
  if (vertices.empty()) return {};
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
  for (int i = 0; i < 8; ++i)
    m.vertices.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
  // Corner index bits: 1 = +x, 2 = +y, 4 = +z.
  m.faces = {{{0, 2, 3, 1}},   // front (-z)
             {{1, 3, 7, 5}},   // right (+x)
             {{5, 7, 6, 4}},   // back (+z)
             {{4, 6, 2, 0}},   // left (-x)
             {{2, 6, 7, 3}},   // top (+y)
             {{4, 0, 1, 5}}};  // bottom (-y)
  return m;
}

Mesh makePrism() {
  Mesh m{"Prism", {}, {}};
  const glm::vec3 triangle[3] = {{-0.5f, 0.0f, -0.5f}, {0.0f, 0.0f, 0.5f}, {0.5f, 0.0f, -0.5f}};
  for (float y : {-0.5f, 0.5f})
    for (const glm::vec3& corner : triangle) m.vertices.push_back(corner + glm::vec3(0.0f, y, 0.0f));
  // 0..2 bottom, 3..5 top.
  m.faces = {{{3, 4, 5}},      // top
             {{0, 2, 1}},      // bottom
             {{0, 1, 4, 3}},   // left slant
             {{1, 2, 5, 4}},   // right slant
             {{2, 0, 3, 5}}};  // back
  return m;
}

Mesh makeCylinder() {
  Mesh m{"Cylinder", {}, {}};
  for (int i = 0; i < cylinderSides; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / cylinderSides;
    const float x = 0.5f * std::sin(a), z = 0.5f * std::cos(a);
    m.vertices.emplace_back(x, -0.5f, z);
    m.vertices.emplace_back(x, 0.5f, z);
  }
  const auto n = static_cast<std::uint32_t>(cylinderSides);
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t j = (i + 1) % n;
    m.faces.push_back({{2 * i, 2 * j, 2 * j + 1, 2 * i + 1}});
  }
  MeshFace top, bottom;
  for (std::uint32_t i = 0; i < n; ++i) {
    top.corners.push_back(2 * i + 1);
    bottom.corners.push_back(2 * (n - 1 - i));
  }
  m.faces.push_back(top);
  m.faces.push_back(bottom);
  return m;
}

Mesh makePlane() { return Mesh{"Plane", {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {{{0, 1, 2, 3}}}}; }

}  // namespace

std::shared_ptr<const Mesh> builtinMesh(std::string_view name) {
  static const std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> meshes = {
      {"Box", std::make_shared<const Mesh>(makeBox())},
      {"Prism", std::make_shared<const Mesh>(makePrism())},
      {"Cylinder", std::make_shared<const Mesh>(makeCylinder())},
      {"Plane", std::make_shared<const Mesh>(makePlane())}};
  auto it = meshes.find(name);
  return it == meshes.end() ? nullptr : it->second;
}

}  // namespace topple
