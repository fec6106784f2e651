// The real stage content, played in-process through the game's own operations: what a level
// change and a crash leave behind for the next attempt.
#include <gtest/gtest.h>

#include <functional>

#include "app/game_session.h"
#include "core/game_manager.h"
#include "core/save_load_cache.h"
#include "core/tab_to_start.h"
#include "course/control_line.h"
#include "flow/before_start_level_screen_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "shooting/fire.h"
#include "support/temp_folder.h"

namespace topple {
namespace {

class RealStageTest : public ::testing::Test {
 protected:
  RealStageTest()
      : session({.assetsDir = TOPPLE_SOURCE_DIR "/assets", .dataDir = data.path(), .seed = 3, .input = {}}) {
    session.runFrames(1);
  }

  Engine& engine() { return session.engine(); }
  GameManager& manager() { return *GameManager::singleton.get(); }
  BeforeStartLevelScreenController& screen() {
    return *engine().findWithTag("beforestart")->getComponent<BeforeStartLevelScreenController>();
  }
  TabToStart& tapToStart() {
    for (SceneObject* root : engine().roots())
      for (SceneObject* o : root->children())
        if (auto* tap = o->getComponent<TabToStart>()) return *tap;
    throw std::runtime_error("no tap-to-start screen");
  }
  SceneObject& controlLine() {
    for (SceneObject* root : engine().roots())
      if (root->getComponent<ControlLine>() != nullptr) return *root;
    throw std::runtime_error("no control line");
  }
  SceneObject& muzzle() { return *engine().findWithTag("sign_pos"); }
  SceneObject& outOfHealthPanel() { return *engine().findWithTag("Canvas")->child(1)->child(0)->child(0); }
  // Plays on with almost no health left until a box ends the run.
  void crash() {
    manager().health = 0.01f;
    ASSERT_TRUE(runUntil([&] { return manager().GameEnded; }, 60 * 30));
    ASSERT_TRUE(outOfHealthPanel().activeInHierarchy());
  }
  int boxesLeft() { return engine().findWithTag("activelevel")->child(0)->childCount(); }

  // Runs frames until `done` holds; false if it never does within `limit` frames.
  bool runUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      session.runFrames(1);
    }
    return done();
  }

  testing_support::TempFolder data;
  app::GameSession session;
};

// Level 0 cleared (its boxes dropped into the catch zone, as shots knock them off) finishes as
// the shooter runs on; the line then stood 5 behind the muzzle far down the course.
TEST_F(RealStageTest, TheNextLevelStartsWithTheControlLineBehindTheMuzzleAndEveryBoxInPlace) {
  screen().ButtonGo();
  session.runFrames(1);
  for (SceneObject* box : engine().findWithTag("activelevel")->child(0)->children())
    box->setPosition({box->position().x, -8.0f, box->position().z});
  ASSERT_TRUE(runUntil([] { return SaveLoadCache::Load(SaveLoadCache::main, "current_level") == 1; }, 60 * 60));
  const int boxes = boxesLeft();
  tapToStart().startgame();
  session.runFrames(1);
  EXPECT_NEAR(controlLine().localPosition().z, muzzle().localPosition().z - ControlLine::trailDistance, 0.5f);
  session.runFrames(120);
  EXPECT_EQ(boxesLeft(), boxes) << "the line walked back through the new level";
  EXPECT_FLOAT_EQ(manager().health, 1.0f);
}

// The content sizes a bullet at half a unit. Shooter selection widens the parked template by the
// size upgrade, (scale, 1, scale), which is 1 before any upgrade: the template's own scale must
// not be what sizes it.
TEST_F(RealStageTest, EveryKindsBulletIsHalfAUnitAcrossOnceSelectedAndSoIsItsHull) {
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    if (kind > 0) screen().SelectCharacther(false, nullptr, "");
    session.runFrames(2);
    SceneObject* parked = engine().findWithTag("gamemanager")->getComponent<Fire>()->FIRE.get();
    ASSERT_NE(parked, nullptr);
    const auto bounds = parked->getComponent<render::MeshRenderer>()->worldBounds();
    ASSERT_TRUE(bounds);
    EXPECT_NEAR(bounds->size().x, 0.5f, 1e-3f);
    EXPECT_NEAR(bounds->size().y, 0.5f, 1e-3f);
    const auto hit = engine().system<PhysicsWorld>()->raycast(parked->position() - glm::vec3(0, 0, 10), {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.z, parked->position().z - bounds->size().z / 2, 0.02f) << "the hull follows the mesh";
  }
}

TEST_F(RealStageTest, TheOutOfHealthPanelGoesWhenPlayResumes) {
  screen().ButtonGo();
  crash();
  screen().restrt();
  session.runFrames(1);
  tapToStart().startgame();
  EXPECT_FALSE(outOfHealthPanel().activeSelf()) << "after a restart";

  crash();
  screen().get_ad_con();
  EXPECT_FALSE(outOfHealthPanel().activeSelf()) << "after a continue";
}

}  // namespace
}  // namespace topple
