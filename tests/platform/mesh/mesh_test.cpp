#include "platform/mesh/mesh.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <set>

namespace topple {
namespace {

// The outward normal of a face from its first three corners, in the left-handed frame.
glm::vec3 faceNormal(const Mesh& m, const MeshFace& f) {
  const glm::vec3 a = m.vertices[f.corners[0]], b = m.vertices[f.corners[1]], c = m.vertices[f.corners[2]];
  return glm::normalize(glm::cross(b - a, c - a));
}

TEST(BuiltinMesh, EachShapeIsClosedWithOutwardFacesAndUnitBounds) {
  struct Case {
    const char* name;
    std::size_t faces;
  };
  for (const Case& c : {Case{"Box", 6}, Case{"Prism", 5}, Case{"Cylinder", cylinderSides + 2}}) {
    auto mesh = builtinMesh(c.name);
    ASSERT_NE(mesh, nullptr) << c.name;
    EXPECT_EQ(mesh->faces.size(), c.faces) << c.name;
    const Bounds b = mesh->bounds();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(b.size(), glm::vec3(1.0f), 1e-5f))) << c.name;
    EXPECT_TRUE(glm::all(glm::epsilonEqual(b.centre(), glm::vec3(0.0f), 1e-5f))) << c.name;
    // A convex solid centred on the origin: every face normal points away from the centre.
    for (const MeshFace& f : mesh->faces) {
      glm::vec3 centroid(0.0f);
      for (auto i : f.corners) centroid += mesh->vertices[i];
      centroid /= static_cast<float>(f.corners.size());
      EXPECT_GT(glm::dot(faceNormal(*mesh, f), centroid), 0.0f) << c.name;
    }
    // Closed: every edge is shared by exactly two faces, in opposite directions.
    std::multiset<std::pair<std::uint32_t, std::uint32_t>> edges;
    for (const MeshFace& f : mesh->faces)
      for (std::size_t i = 0; i < f.corners.size(); ++i)
        edges.insert({f.corners[i], f.corners[(i + 1) % f.corners.size()]});
    for (const auto& [from, to] : edges) EXPECT_EQ(edges.count({to, from}), 1u) << c.name;
  }
}

TEST(BuiltinMesh, TheCylinderHasTheFacesTheShopAddresses) {
  auto cylinder = builtinMesh("Cylinder");
  EXPECT_GT(cylinder->faces.size(), 40u);
  EXPECT_EQ(cylinder->faces[40].corners.size(), 4u) << "face 40 is a side";
}

TEST(BuiltinMesh, TrianglesFanEveryFaceAndUnknownNamesGiveNothing) {
  auto box = builtinMesh("Box");
  EXPECT_EQ(box->triangles().size(), 6u * 2u * 3u);
  EXPECT_EQ(builtinMesh("Plane")->triangles().size(), 6u);
  EXPECT_EQ(builtinMesh("Teapot"), nullptr);
}

}  // namespace
}  // namespace topple
