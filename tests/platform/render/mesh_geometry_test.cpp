#include "platform/render/mesh_geometry.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

namespace topple::render {
namespace {

bool near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-5f)); }

TEST(FlatShadedTriangles, EveryBuiltInShapeGetsOutwardFaceNormalsOnEachTriangle) {
  for (const char* name : {"Box", "Prism", "Cylinder"}) {
    const auto mesh = builtinMesh(name);
    const std::vector<MeshVertex> vertices = flatShadedTriangles(*mesh);
    EXPECT_EQ(vertices.size(), mesh->triangles().size()) << name;
    for (std::size_t i = 0; i < vertices.size(); i += 3) {
      const MeshVertex &a = vertices[i], &b = vertices[i + 1], &c = vertices[i + 2];
      EXPECT_TRUE(near(a.normal, b.normal) && near(b.normal, c.normal)) << name << ": one normal per face";
      // The winding the renderer culls by agrees with the normal it lights by.
      EXPECT_GT(glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal), 0.0f) << name;
      // A convex shape around the origin: outward normals point away from it.
      EXPECT_GT(glm::dot((a.position + b.position + c.position) / 3.0f, a.normal), 0.0f) << name;
    }
  }
}

TEST(FlatShadedTriangles, AUnitBoxShowsATextureOnceUprightOnEveryFace) {
  const std::vector<MeshVertex> vertices = flatShadedTriangles(*builtinMesh("Box"));
  ASSERT_EQ(vertices.size(), 36u);
  for (const MeshVertex& v : vertices) {
    EXPECT_TRUE(v.uv.x == 0.0f || v.uv.x == 1.0f) << v.uv.x;
    EXPECT_TRUE(v.uv.y == 0.0f || v.uv.y == 1.0f) << v.uv.y;
    // On the walls the image's top is up; on the top and bottom it is towards +z.
    const float up = std::abs(v.normal.y) > 0.5f ? v.position.z : v.position.y;
    EXPECT_EQ(v.uv.y, up > 0.0f ? 0.0f : 1.0f);
  }
  // Seen from outside, the image's left edge is on the viewer's left. The face towards -z is
  // seen looking along +z, with +x on the right; the face towards +x looking along -x, with +z
  // on the right.
  struct Case {
    glm::vec3 normal;
    glm::vec3 right;
  };
  for (const Case& c : {Case{{0, 0, -1}, {1, 0, 0}}, Case{{0, 0, 1}, {-1, 0, 0}}, Case{{1, 0, 0}, {0, 0, 1}},
                        Case{{-1, 0, 0}, {0, 0, -1}}, Case{{0, 1, 0}, {1, 0, 0}}}) {
    for (const MeshVertex& v : vertices) {
      if (near(v.normal, c.normal)) {
        EXPECT_EQ(v.uv.x, glm::dot(v.position, c.right) > 0.0f ? 1.0f : 0.0f);
      }
    }
  }
}

TEST(FlatShadedTriangles, ThePlaneRepeatsATexturePerUnitAndIsLitFromAbove) {
  const std::vector<MeshVertex> vertices = flatShadedTriangles(*builtinMesh("Plane"));
  ASSERT_EQ(vertices.size(), 6u);
  glm::vec2 low(1e9f), high(-1e9f);
  for (const MeshVertex& v : vertices) {
    EXPECT_TRUE(near(v.normal, {0, 1, 0}));
    low = glm::min(low, v.uv);
    high = glm::max(high, v.uv);
  }
  EXPECT_EQ(high - low, glm::vec2(10.0f));
}

TEST(FlatShadedTriangles, AFaceStartingWithCornersInALineStillGetsItsNormal) {
  // A square whose first three corners run along one edge, and a face with two corners only.
  Mesh mesh{"odd", {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {}};
  mesh.faces.resize(2);
  mesh.faces[0].corners = {0, 1, 2, 3, 4};
  mesh.faces[1].corners = {0, 1};
  const std::vector<MeshVertex> vertices = flatShadedTriangles(mesh);
  ASSERT_EQ(vertices.size(), 9u);
  for (const MeshVertex& v : vertices) EXPECT_TRUE(near(v.normal, {0, 0, 1}));
}

TEST(FlatShadedTriangles, AMeshIsDrawnOncePerFaceMaterialWithEachFaceFillAndScale) {
  auto box = std::make_shared<Mesh>(*builtinMesh("Box"));
  box->vertices = scaledMesh(*box, {4.0f, 2.0f, 1.0f})->vertices;
  auto skin = std::make_shared<const Material>(Material{"4_2_3", "skin.png", glm::vec4(1.0f)});
  MeshFace front = box->faces[0];
  front.material = skin;
  front.uvFill = UvFill::Fit;
  front.uvScale = {2.0f, 3.0f};
  const std::shared_ptr<const Mesh> skinned = withFace(*box, 0, front);

  EXPECT_EQ(flatShadedTriangles(*skinned).size(), 5u * 6u);  // the faces without a material
  const std::vector<MeshVertex> skinVertices = flatShadedTriangles(*skinned, skin.get());
  ASSERT_EQ(skinVertices.size(), 6u);
  glm::vec2 low(1e9f), high(-1e9f);
  for (const MeshVertex& v : skinVertices) {
    low = glm::min(low, v.uv);
    high = glm::max(high, v.uv);
  }
  // Fitted: the 4 by 2 face spans the texture once, then the scale repeats it 2 by 3 times.
  EXPECT_EQ(low, glm::vec2(0.0f));
  EXPECT_EQ(high, glm::vec2(2.0f, 3.0f));
  // The old mesh is left as it was: what holds it keeps drawing it.
  EXPECT_EQ(box->faces[0].material, nullptr);
}

}  // namespace
}  // namespace topple::render
