#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/mesh/material.h"

namespace topple {

// An axis-aligned box.
struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 centre() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
};

// How a face's texture coordinates are projected when they are not set by hand: tiled (one
// unit of the mesh is one repeat of the texture) or fitted (the texture spans the face once).
// Either way the scale then multiplies them, so a fitted face with scale (2, 3) repeats the
// texture twice across and three times up.
enum class UvFill { Tile, Fit };

// One flat face of a mesh: a convex polygon given by vertex indices, wound so that the cross
// product (b - a) x (c - a) of its first three corners points out of the solid. A face without a
// material is drawn with its renderer's.
struct MeshFace {
  std::vector<std::uint32_t> corners;
  std::shared_ptr<const Material> material;
  // Coordinates set by hand are kept as they are; no built-in mesh has any.
  bool manualUv = false;
  UvFill uvFill = UvFill::Tile;
  glm::vec2 uvScale{1.0f};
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
  // The projected texture coordinates of each corner of face `index`, in corner order, from
  // its fill mode and scale. Axes on the face's plane follow the dominant axis of its normal.
  std::vector<glm::vec2> faceUvs(std::size_t index) const;
  // The outward unit normal of face `index`.
  glm::vec3 faceNormal(std::size_t index) const;
};

// The mesh rebuilt with face `index` replaced by `face`: a new mesh, so that everything that
// keeps what it made of the old one (GPU buffers, hulls, bounds) makes it again. Faces beyond
// the end are not added: the mesh comes back unchanged.
std::shared_ptr<const Mesh> withFace(const Mesh& mesh, std::size_t index, MeshFace face);

// The built-in meshes, each one unit across and centred on its origin: "Box" (a cube, six
// faces), "Prism" (a triangular prism pointing along +z, five faces), "Cylinder" (upright, with
// cylinderSides side faces then the top and the bottom) and "Plane" (10 by 10 in x and z, one
// face facing up). nullptr for any other name.
std::shared_ptr<const Mesh> builtinMesh(std::string_view name);
// A copy of `mesh` stretched along each axis by `factors`, with the same name and faces.
std::shared_ptr<const Mesh> scaledMesh(const Mesh& mesh, glm::vec3 factors);

inline constexpr int cylinderSides = 48;

}  // namespace topple
