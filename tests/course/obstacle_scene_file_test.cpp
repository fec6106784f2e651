/*
 * Loads an obstacle scene from files on disk and plays it, to show that the fields stored in a
 * file reach the components and drive them. The fixture writes the content to a temporary folder,
 * opens scene 0 from it and leaves the objects to be looked up by root name and path. One test
 * runs the whole scene for a second; the other copies the box container and checks which object
 * references move to the copy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "course/movin_boxes_circle.h"
#include "course/movin_boxes_random.h"
#include "course/movin_boxes_static_pos.h"
#include "platform/engine/asset_library.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "support/obstacle_scene.h"
#include "support/temp_folder.h"

namespace topple::coursetest {
namespace {

// The scene file the content check passes, opened and played: each obstacle does its work from
// the fields a file gives it.
class ObstacleSceneFileTest : public testing::Test {
 protected:
  // The order matters: the content has to be on disk before the library is pointed at the folder,
  // and the library has to be set before a scene can be opened.
  ObstacleSceneFileTest() {
    testing_support::writeObstacleContent(folder.path(), testing_support::obstacleScene());
    engine.addSystem(std::make_unique<PhysicsWorld>());
    engine.setContent(std::make_unique<AssetLibrary>(folder.path()));
    engine.openScene(0);
  }

  // Returns null when no root has the given name, so callers can assert on the result.
  SceneObject* at(const char* root, const char* path) {
    for (SceneObject* r : engine.roots())
      if (r->name() == root) return r->find(path);
    return nullptr;
  }
  // Converts to whole frames by cutting off the remainder: 1.0 s gives 50 frames.
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / 0.02f); ++i) engine.runFrame(0.02f);
  }

  // Declared before the engine so that it is destroyed after it: the engine owns the library that
  // was given this folder's path.
  testing_support::TempFolder folder;
  Engine engine;
};

TEST_F(ObstacleSceneFileTest, EveryObstacleOfTheFileRuns) {
  SceneObject* circling = at("Boxes", "Circling");
  SceneObject* sweeping = at("Boxes", "Sweeping");
  SceneObject* running = at("Boxes", "Running");
  SceneObject* wandering = at("Boxes", "Wandering");
  SceneObject* sequenced = at("Boxes", "Sequenced");
  SceneObject* hanging = at("Boxes", "Hanging");
  ASSERT_NE(hanging, nullptr);
  seconds(1.0f);
  EXPECT_NEAR(glm::distance(circling->localPosition(), glm::vec3(0, 1, 10)), 2.0f, 1e-3f);
  // The distance of 2 above would also hold for a box that never moved, because (2, 1, 10) lies on
  // the circle too. This check demands real travel along it.
  EXPECT_GT(glm::distance(circling->localPosition(), glm::vec3(2, 1, 10)), 1.0f);
  EXPECT_NEAR(sweeping->localPosition().x, 2.0f, 0.05f);
  EXPECT_NEAR(running->localPosition().z, 20.0f, 0.05f);
  EXPECT_GT(glm::distance(wandering->localPosition(), glm::vec3(-3, 1, 22)), 1.5f) << "off towards B or C";
  EXPECT_NEAR(sequenced->localPosition().x, -1.0f, 0.05f) << "from waypoint 0 towards 1";
  EXPECT_EQ(sequenced->getComponent<MovinBoxesStaticPos>()->count, 1);
  EXPECT_NEAR(hanging->position().y, 4.0f, 0.05f) << "the rope holds it";
}

// A restart replaces the level with a copy: the copy's boxes follow the copies of their guides,
// and guides outside the copied tree stay shared.
TEST_F(ObstacleSceneFileTest, ACopiedContainersBoxesFollowTheCopiesOfTheirGuides) {
  SceneObject* copy = engine.instantiate(*at("Boxes", ""));
  auto* circle = copy->find("Circling")->getComponent<MovinBoxesCircle>();
  EXPECT_EQ(circle->center.get(), copy->find("Centre"));
  auto* route = copy->find("Sequenced")->getComponent<MovinBoxesStaticPos>();
  // Checked with an assert because the loop below indexes three entries, and reading past the end
  // would be undefined.
  ASSERT_EQ(route->t.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(route->t[i].get(), copy->find(std::to_string(i))) << i;
  auto* wandering = copy->find("Wandering")->getComponent<MovinBoxesRandom>();
  EXPECT_EQ(wandering->t[0].get(), at("Guides", "A"));
}

}  // namespace
}  // namespace topple::coursetest
