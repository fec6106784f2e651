// The real stage content, played in-process through the game's own operations: what a level
// change and a crash leave behind for the next attempt.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/game_session.h"
#include "core/dead_ui.h"
#include "core/game_manager.h"
#include "core/save_load_cache.h"
#include "core/tab_to_start.h"
#include "course/control_line.h"
#include "flow/before_start_level_screen_controller.h"
#include "platform/input/input_source.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "shooting/fire.h"
#include "shooting/shooter_controller.h"
#include "support/game_scene.h"
#include "support/temp_folder.h"

namespace topple {
namespace {

// One finger, down wherever the test puts it, for as long as the test keeps it there.
struct Finger {
  std::optional<glm::vec2> down;
};

class FingerSource : public input::InputSource {
 public:
  explicit FingerSource(const Finger& finger) : finger_(finger) {}
  input::FrameInput next(std::int64_t) override {
    input::FrameInput frame;
    if (finger_.down) frame.fingers.push_back({0, *finger_.down});
    return frame;
  }

 private:
  const Finger& finger_;
};

class RealStageTest : public ::testing::Test {
 protected:
  // Starts on `savedLevel` of stage `savedStage`.
  explicit RealStageTest(int savedStage = 0, int savedLevel = 0)
      : data(savedStage, savedLevel),
        session({.assetsDir = TOPPLE_SOURCE_DIR "/assets",
                 .dataDir = data.path(),
                 .seed = 3,
                 .input = std::make_unique<FingerSource>(finger)}) {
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
  SceneObject& kindButton() { return screen().character_button.get()->object(); }
  int boxesLeft() { return engine().findWithTag("activelevel")->child(0)->childCount(); }

  // Drops the active level's boxes into the catch zone, as shots knock them off: the level is
  // cleared and finishes as the shooter runs on.
  void clearActiveLevel() {
    for (SceneObject* box : engine().findWithTag("activelevel")->child(0)->children())
      box->setPosition({box->position().x, -8.0f, box->position().z});
  }

  // Runs frames until `done` holds; false if it never does within `limit` frames.
  bool runUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      session.runFrames(1);
    }
    return done();
  }

  struct DataFolder : testing_support::TempFolder {
    DataFolder(int stage, int level) {
      if (stage > 0 || level > 0)
        testing_support::saveBeforeStart(*this, {{"current_stage", stage}, {"current_level", level}});
    }
  };

  DataFolder data;
  Finger finger;
  app::GameSession session;
};

// Level 0 cleared (its boxes dropped into the catch zone, as shots knock them off) finishes as
// the shooter runs on; the line then stood 5 behind the muzzle far down the course.
TEST_F(RealStageTest, TheNextLevelStartsWithTheControlLineBehindTheMuzzleAndEveryBoxInPlace) {
  screen().ButtonGo();
  session.runFrames(1);
  clearActiveLevel();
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

// Leaving a crash for the tap-to-start screen or the first scene takes the crash's marks with it:
// the player sees no "OUT OF HEALTH" over the next screens and can switch kinds again.
TEST_F(RealStageTest, RestartAndHomeLeaveNoCrashBehind) {
  screen().ButtonGo();
  crash();
  ASSERT_FALSE(kindButton().activeInHierarchy()) << "a crash hides the kind button";
  screen().restrt();
  session.runFrames(1);
  EXPECT_FALSE(outOfHealthPanel().activeInHierarchy()) << "after a restart";
  EXPECT_TRUE(kindButton().activeInHierarchy()) << "the kind button is back on the tap-to-start screen";

  tapToStart().startgame();
  crash();
  engine().findWithTag("beforestart")->child(0)->child(0)->child(1)->getComponent<dead_ui>()->gohomeyankee();
  session.runFrames(2);
  EXPECT_FALSE(outOfHealthPanel().activeInHierarchy()) << "after the way home";
  EXPECT_TRUE(kindButton().activeInHierarchy());
}

// A player still holding the screen, firing, when a level ends lifts the finger over the next
// level's tap-to-start screen: that touch began before the screen was up, so it starts nothing.
TEST_F(RealStageTest, TheNextTapToStartIgnoresAFingerThatWasDownBeforeItAppeared) {
  screen().ButtonGo();
  session.runFrames(1);
  finger.down = glm::vec2(360.0f, 900.0f);
  clearActiveLevel();
  ASSERT_TRUE(runUntil([] { return SaveLoadCache::Load(SaveLoadCache::main, "current_level") == 1; }, 60 * 60));
  ASSERT_TRUE(tapToStart().object().activeInHierarchy());
  session.runFrames(5);
  finger.down.reset();
  session.runFrames(3);
  EXPECT_TRUE(manager().GameEnded) << "the next level waits";
  EXPECT_TRUE(tapToStart().object().activeInHierarchy());

  finger.down = glm::vec2(360.0f, 900.0f);
  session.runFrames(1);
  finger.down.reset();
  session.runFrames(2);
  EXPECT_FALSE(manager().GameEnded) << "a tap that begins and ends on the screen starts the level";
}

// The screen rectangle the shooter body's mesh covers, from the corners of its world bounds.
ui::ScreenRect onScreen(const render::Camera& camera, const SceneObject& body) {
  const auto bounds = body.getComponent<render::MeshRenderer>()->worldBounds();
  ui::ScreenRect area{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 p{corner & 1 ? bounds->max.x : bounds->min.x, corner & 2 ? bounds->max.y : bounds->min.y,
                      corner & 4 ? bounds->max.z : bounds->min.z};
    const glm::vec2 point = glm::vec2(camera.worldToScreenPoint(p));
    area.min = glm::min(area.min, point);
    area.max = glm::max(area.max, point);
  }
  return area;
}

bool overlap(const ui::ScreenRect& a, const ui::ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// What the interface draws, active and visible: an image that is not fully transparent, or a
// text that says something.
bool drawn(const SceneObject& o) {
  const auto* image = o.getComponent<ui::Image>();
  const auto* text = o.getComponent<ui::Text>();
  return (image != nullptr && image->enabled() && image->color().a > 0.0f) ||
         (text != nullptr && text->enabled() && !text->text().empty());
}

void collectDrawnOver(const SceneObject& o, const ui::ScreenRect& area, std::vector<std::string>& over) {
  if (!o.activeInHierarchy()) return;
  const auto* rect = o.getComponent<ui::RectTransform>();
  if (rect != nullptr && drawn(o) && overlap(rect->screenRect(), area)) over.push_back(o.path());
  for (const SceneObject* child : o.children()) collectDrawnOver(*child, area, over);
}

// Between levels the player switches kinds and skins to see them on the shooter: the pre-level
// screen draws nothing over it, whichever kind stands there.
TEST_F(RealStageTest, ThePreLevelScreenLeavesTheShooterInSight) {
  const render::Camera& camera = *render::Camera::main(engine());
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    if (kind > 0) screen().character_button.get()->click();
    session.runFrames(1);
    ASSERT_EQ(screen().character, kind);
    ASSERT_TRUE(screen().bsl.get()->activeInHierarchy());
    const ui::ScreenRect shooter = onScreen(camera, *engine().findWithTag("ShooterSign"));
    ASSERT_GT(shooter.size().y, 100.0f) << "the shooter stands large on the screen";
    std::vector<std::string> over;
    for (SceneObject* root : engine().roots()) collectDrawnOver(*root, shooter, over);
    EXPECT_TRUE(over.empty()) << "drawn over the shooter: " << testing::PrintToString(over);
  }
}

// Crashes where boxes press on the shooter, the continue giving back 5% of health, less than any
// of them costs: stage 0's level 6 opens with a pyramid that the shooter body runs into, the
// fatal box with others beside and on top of it; in stage 1's level 1 the run ends on the
// middle box of a tower, whose top falls onto the body once the boxes under it are gone.
class PressedContinueTest : public RealStageTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  PressedContinueTest() : RealStageTest(GetParam().first, GetParam().second) {}
};

TEST_P(PressedContinueTest, AContinueWithBoxesPressingOnTheShooterLivesAtLeastASecond) {
  session.runFrames(1);
  screen().ButtonGo();
  manager().health = 0.05f;
  ASSERT_TRUE(runUntil([&] { return manager().GameEnded; }, 60 * 30));
  int pressing = 0;
  for (const Ref<SceneObject>& near : screen().sc.get()->go) pressing += near && near.get()->tag().starts_with("Death");
  ASSERT_GE(pressing, 2) << "the crash leaves several boxes at the shooter";

  screen().get_ad_con();
  ASSERT_FLOAT_EQ(manager().health, 0.05f);
  for (int frame = 0; frame < 60; ++frame) {
    session.runFrames(1);
    ASSERT_FALSE(manager().GameEnded) << "crashed again " << frame + 1 << " frames after the continue";
  }
  EXPECT_FLOAT_EQ(manager().health, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Levels, PressedContinueTest, ::testing::Values(std::pair(0, 6), std::pair(1, 1)));

}  // namespace
}  // namespace topple
