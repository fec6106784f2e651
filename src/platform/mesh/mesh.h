#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace topple {

// An axis-aligned box.
struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 centre() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
};

// One flat face of a mesh: a convex polygon given by vertex indices, wound so that the cross
// product (b - a) x (c - a) of its first three corners points out of the solid.
struct MeshFace {
  std::vector<std::uint32_t> corners;
};

// A mesh made of faces, as renderers draw it, bounds are taken from it and convex colliders take
// their hull from it. Faces keep their order: code addresses a face by its index.
struct Mesh {
  std::string name;
  std::vector<glm::vec3> vertices;
  std::vector<MeshFace> faces;

  // Every face split into triangles (a fan from its first corner), three indices each.
  std::vector<std::uint32_t> triangles() const;
  Bounds bounds() const;
};

// The built-in meshes, each one unit across and centred on its origin: "Box" (a cube, six
// faces), "Prism" (a triangular prism pointing along +z, five faces), "Cylinder" (upright, with
// cylinderSides side faces then the top and the bottom) and "Plane" (10 by 10 in x and z, one
// face facing up). nullptr for any other name.
std::shared_ptr<const Mesh> builtinMesh(std::string_view name);
// A copy of `mesh` stretched along each axis by `factors`, with the same name and faces.
std::shared_ptr<const Mesh> scaledMesh(const Mesh& mesh, glm::vec3 factors);

inline constexpr int cylinderSides = 48;

}  // namespace topple
