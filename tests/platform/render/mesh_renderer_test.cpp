/*
 * Checks the world bounds of a mesh renderer as its transform, parent and mesh change, and how
 * mesh filters get their mesh from scene files, from code and by cloning. Bounds are asked for
 * directly after a change, without running a frame in between, so they must follow the current
 * state. The scene file test builds objects with SceneBuilder, attaches them and then clones one.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/engine/scene_builder.h"
#include "render_test_fixture.h"

namespace topple::render {
namespace {

using MeshRendererTest = RenderTest;

// The assertion leaves this helper when there are no bounds, so the lines below never read an
// empty optional. The calling test carries on.
void expectBounds(const std::optional<Bounds>& actual, glm::vec3 min, glm::vec3 max) {
  ASSERT_TRUE(actual.has_value());
  EXPECT_TRUE(glm::all(glm::epsilonEqual(actual->min, min, 1e-4f)))
      << actual->min.x << ", " << actual->min.y << ", " << actual->min.z;
  EXPECT_TRUE(glm::all(glm::epsilonEqual(actual->max, max, 1e-4f)))
      << actual->max.x << ", " << actual->max.y << ", " << actual->max.z;
}

TEST_F(MeshRendererTest, WorldBoundsFollowRotationScaleParentsAndMesh) {
  SceneObject* parent = engine.createObject("Parent");
  SceneObject* box = addBox("Box", {});
  box->setParent(parent, false);
  box->setLocalPosition({1, 2, 3});
  box->setLocalScale({2, 4, 6});
  box->setLocalEulerAngles({0, 90, 0});  // the 6 of z now runs along x, the 2 of x along z
  const MeshRenderer& renderer = *box->getComponent<MeshRenderer>();
  // Around the centre (1, 2, 3) the box now reaches 3 along x, 2 along y and 1 along z, giving x
  // -2 to 4, y 0 to 4 and z 2 to 4.
  expectBounds(renderer.worldBounds(), {-2, 0, 2}, {4, 4, 4});

  box->setLocalScale({1, 1, 1});
  box->setLocalEulerAngles({0, 0, 45});
  // Half the diagonal of a unit square, about 0.707: how far a unit box turned by 45 degrees
  // reaches along x and y. Along z it still reaches 0.5.
  const float reach = std::sqrt(2.0f) / 2.0f;
  expectBounds(renderer.worldBounds(), {1 - reach, 2 - reach, 2.5f}, {1 + reach, 2 + reach, 3.5f});

  parent->setPosition({10, 0, 0});
  parent->setLocalScale({2, 2, 2});
  // The parent doubles the local position and then adds its own: the centre is (10 + 2, 4, 6). The
  // reach doubles as well, so z runs from 5 to 7.
  expectBounds(renderer.worldBounds(), {12 - 2 * reach, 4 - 2 * reach, 5}, {12 + 2 * reach, 4 + 2 * reach, 7});

  box->getComponent<MeshFilter>()->setMesh(builtinMesh("Plane"));
  box->setLocalEulerAngles({0, 0, 0});
  // The plane is 10 by 10 and flat, so doubled it reaches 10 each way along x and z from (12, 4,
  // 6), with no height at y 4.
  expectBounds(renderer.worldBounds(), {2, 4, -4}, {22, 4, 16});
}

TEST_F(MeshRendererTest, WithoutAMeshThereAreNoBoundsAndNothingIsSeen) {
  SceneObject* box = addBox("Box", {0, 0, 10});
  frame();
  box->getComponent<MeshFilter>()->setMesh(nullptr);
  EXPECT_EQ(box->getComponent<MeshRenderer>()->worldBounds(), std::nullopt);
  frame();
  EXPECT_EQ(moments(box), 1);

  SceneObject* bare = engine.createObject("Bare");
  bare->setPosition({0, 0, 10});
  // The renderer is added before its filter on purpose: it must find a filter that arrives later.
  EXPECT_EQ(bare->addComponent<MeshRenderer>()->worldBounds(), std::nullopt) << "no filter";
  bare->addComponent<MeshFilter>()->setMesh(builtinMesh("Box"));
  EXPECT_TRUE(bare->getComponent<MeshRenderer>()->worldBounds().has_value()) << "filter added later";
}

TEST_F(MeshRendererTest, FilesNameBuiltInMeshesAndClonesKeepAMeshSetInCode) {
  const auto document = nlohmann::json::parse(R"({"objects": [
    {"name": "Bullet", "components": [{"type": "MeshFilter", "mesh": "Prism"},
                                       {"type": "MeshRenderer", "color": [1, 0, 0, 1]}]},
    {"name": "Ball", "components": [{"type": "MeshFilter", "mesh": "Sphere"}]},
    {"name": "Eye", "components": [{"type": "Camera", "fieldOfView": 40, "isMain": false}]}]})");
  SceneBuilder builder(
      engine, "scene.json", [](const std::string&) { return nullptr; }, [](const std::string&) { return true; });
  const std::vector<SceneObject*> roots = builder.buildScene(document);
  // An unknown mesh is a single fault and does not stop the build: all three objects are still
  // returned and used below. The count is asserted first because the next line indexes the list.
  ASSERT_EQ(builder.faults().size(), 1u);
  EXPECT_EQ(builder.faults()[0].describe(),
            "scene.json: /objects/1/components/0/mesh: unknown mesh \"Sphere\": the built-in meshes are Box, Prism, "
            "Cylinder and Plane");
  engine.attach(roots);

  const MeshFilter& bullet = *roots[0]->getComponent<MeshFilter>();
  // Compares pointers, so the file's mesh has to be the shared built-in one and not an equal copy.
  EXPECT_EQ(bullet.mesh(), builtinMesh("Prism"));
  EXPECT_EQ(roots[0]->getComponent<MeshRenderer>()->color(), glm::vec4(1, 0, 0, 1));
  const MeshFilter& ball = *roots[1]->getComponent<MeshFilter>();
  EXPECT_EQ(ball.mesh(), nullptr);
  EXPECT_FALSE(MeshFilter::isKnownMesh(ball.meshName()));
  EXPECT_TRUE(MeshFilter::isKnownMesh(bullet.meshName()));
  EXPECT_EQ(roots[2]->getComponent<Camera>()->fieldOfView(), 40.0f);
  EXPECT_EQ(Camera::main(engine), &camera) << "the file's camera is not marked main";

  // A mesh whose name is not a built-in one. A clone that looked its mesh up again by name would
  // lose it, so the copy must share the pointer.
  auto custom = std::make_shared<Mesh>(*builtinMesh("Box"));
  custom->name = "Dented";
  roots[1]->getComponent<MeshFilter>()->setMesh(custom);
  SceneObject* copy = engine.instantiate(*roots[1]);
  EXPECT_EQ(copy->getComponent<MeshFilter>()->mesh(), custom);
}

}  // namespace
}  // namespace topple::render
