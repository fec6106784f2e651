// The stages as the generator writes them: what every stage holds, and what a level must never
// do to a player (stall with a box out of reach, keep a knocked box lying out of play).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "app/reach_check.h"
#include "core/dead_ui.h"
#include "core/game_manager.h"
#include "platform/engine/asset_library.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/physics/fixed_joint.h"
#include "platform/render/screen_system.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "support/check_messages.h"

namespace topple {
namespace {

// A box knocked past the last one standing drops off the floor's end within this.
constexpr float floorBeyondLastBox = 3.0f;

void walk(SceneObject* object, const std::function<void(SceneObject&)>& visit) {
  visit(*object);
  for (SceneObject* child : object->children()) walk(child, visit);
}

class StageContentTest : public ::testing::TestWithParam<int> {
 protected:
  StageContentTest() {
    engine.setContent(std::make_unique<AssetLibrary>(TOPPLE_SOURCE_DIR "/assets"));
    roots = engine.content()->buildScene(engine, GetParam());
    for (SceneObject* root : roots)
      if (root->tag() == "levels") levels = root;
  }
  ~StageContentTest() override {
    for (SceneObject* root : roots) engine.discardStaged(root);
  }

  // How many objects of the stage's levels carry a component of each type.
  std::map<std::string, int> componentsByType() {
    std::map<std::string, int> count;
    walk(levels, [&](SceneObject& o) {
      for (const auto& component : o.components()) ++count[component->type().name()];
    });
    return count;
  }

  Engine engine;
  std::vector<SceneObject*> roots;
  SceneObject* levels = nullptr;
};

TEST_P(StageContentTest, HasEightLevelsAndEveryObstacleAtLeastTwice) {
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->childCount(), 8);
  auto count = componentsByType();
  for (const char* obstacle : {"MovinBoxesCircle", "MovinBoxesLeftToRight", "MovinBoxesUpToDown", "MovinBoxesRandom",
                               "MovinBoxesStaticPos", "JumpinBoxes", "rope_box_trigger", "SideBoost", "Boxes_"})
    EXPECT_GE(count[obstacle], 2) << obstacle;
  // Every segment of a rope carries the component; a rope is what one box hangs from.
  EXPECT_GE(count["FixedJoint"], 2) << "hanging boxes";
  EXPECT_GT(count["Rope"], count["FixedJoint"]);
}

// Only a fire ball stops a sweeping, running or jumping box: a level with one has the ball too.
TEST_P(StageContentTest, ALevelWithABoxOnlyFireStopsHasAFireBall) {
  for (SceneObject* level : levels->children()) {
    int fireStopped = 0, fireBalls = 0;
    walk(level, [&](SceneObject& o) {
      for (const char* type : {"MovinBoxesLeftToRight", "MovinBoxesUpToDown", "JumpinBoxes"})
        for (const auto& component : o.components()) fireStopped += component->type().name() == type;
      fireBalls += o.tag() == "fire";
    });
    if (fireStopped > 0) {
      EXPECT_GE(fireBalls, 1) << level->path();
    }
  }
}

TEST_P(StageContentTest, EveryLevelsFloorEndsJustBehindItsLastStandingBox) {
  for (SceneObject* level : levels->children()) {
    SceneObject* floor = nullptr;
    float lastBox = 0.0f;
    walk(level, [&](SceneObject& o) {
      if (o.tag() == "Floor") floor = &o;
      // A hanging box hangs beyond the end, over the drop.
      const bool hangs = o.getComponent<FixedJoint>() != nullptr;
      const bool cleared = o.tag().starts_with("Death") || o.tag() == "Diamond";
      if (cleared && !hangs) lastBox = std::max(lastBox, o.position().z);
    });
    ASSERT_NE(floor, nullptr) << level->path();
    const float end = floor->position().z + floor->localScale().z / 2.0f;
    EXPECT_GT(end, lastBox) << level->path();
    EXPECT_LE(end - lastBox, floorBeyondLastBox) << level->path();
  }
}

TEST_P(StageContentTest, NoTapIsNeededOutOfReach) {
  const std::vector<std::string> warnings =
      testing_support::messagesOf([&](const auto& warn) { app::checkReach(roots, warn); });
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// The way home lies beside the crash countdown, which shows only on the crash screen.
TEST_P(StageContentTest, TheGoHomeButtonShowsWithTheCrashCountdown) {
  SceneObject* countdown = nullptr;
  std::vector<SceneObject*> home;
  for (SceneObject* root : roots)
    walk(root, [&](SceneObject& o) {
      if (auto* gm = o.getComponent<GameManager>()) countdown = gm->button_counter.get();
      if (o.getComponent<dead_ui>() != nullptr) home.push_back(&o);
    });
  ASSERT_NE(countdown, nullptr);
  ASSERT_EQ(home.size(), 1u);
  EXPECT_EQ(home.front()->parent(), countdown);
  const auto* button = home.front()->getComponent<ui::Button>();
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(button->clicked().bindings().size(), 1u);
  EXPECT_EQ(button->clicked().bindings().front().operation, "gohomeyankee");
  EXPECT_FALSE(button->clicked().bindings().front().problem()) << *button->clicked().bindings().front().problem();
}

bool overlap(const ui::ScreenRect& a, const ui::ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The shop's cards and boost rows stay in the middle; its tabs are pinned to the top and its
// home button to the bottom. On every shape, the shortest above all, none covers another.
TEST_P(StageContentTest, OnEveryShapeTheShopsListsClearItsTabsAndItsHomeButton) {
  SceneObject* shop = findAtPath(roots, "Canvas/SkinsUI");
  ASSERT_NE(shop, nullptr);
  std::vector<SceneObject*> edges{shop->find("Home")};
  for (SceneObject* tab : shop->find("Tabs")->children()) edges.push_back(tab);
  std::vector<SceneObject*> cards;
  for (SceneObject* panel : shop->find("SkinsMenu")->children())
    for (SceneObject* card : panel->find("Scroll/View/List")->children()) cards.push_back(card);
  ASSERT_EQ(edges.size(), 5u);
  ASSERT_EQ(cards.size(), 3u * 6u + 3u);
  auto& screens = engine.ensureSystem<render::ScreenSystem>();
  for (float aspect : {render::widestScreenAspect, 9.0f / 16.0f, render::tallestScreenAspect}) {
    screens.setScreen(render::VirtualScreen::ofAspect(aspect));
    for (SceneObject* card : cards)
      for (SceneObject* edge : edges)
        EXPECT_FALSE(overlap(card->getComponent<ui::RectTransform>()->screenRect(),
                             edge->getComponent<ui::RectTransform>()->screenRect()))
            << card->path() << " covers " << edge->path() << " on a screen " << screens.screen().size.y << " tall";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryStage, StageContentTest, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace topple
