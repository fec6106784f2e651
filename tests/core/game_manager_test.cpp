/*
 * Checks how a game manager turns saved values into a visible level, labels and totals, and how a
 * run starts, crashes or finishes. The saved values are read during start-up, so tests that need
 * them write the save before calling start. The helper then opens a stage and runs one frame,
 * after which the tests read the manager's fields and the scene objects. The manager is reached
 * through a static singleton that a scene load replaces, so a reference kept across a load goes
 * stale.
 */
#include "core/game_manager.h"

#include <gtest/gtest.h>

#include "platform/ui/text.h"
#include "support/game_scene.h"

namespace topple {
namespace {

using testing_support::saveBeforeStart;
using testing_support::TempFolder;

std::string labelOf(const Ref<SceneObject>& object) { return object.get()->getComponent<ui::Text>()->text(); }

class GameManagerTest : public testing_support::GameSceneTest {
 protected:
  // Opens scene 0 of `scenes` stages and runs the first frame (every start-up).
  GameManager& start(int scenes = 1, int levels = 6) {
    open({.levels = levels, .gun = false, .course = false, .shooterTemplates = false}, scenes);
    engine.runFrame(1.0f / 60);
    // Read after the frame, not before: a saved stage can swap the scene, and the manager with it,
    // at the end of that frame.
    return *GameManager::singleton.get();
  }
  // Looks the parent up again on each call, so it follows a scene change. The index counts from 0
  // while the label counts from 1: level(3) goes with LEVEL 4.
  SceneObject& level(int i) { return *engine.findWithTag("levels")->child(i); }
};

TEST_F(GameManagerTest, SavedLevelZeroLeavesTheSceneAsItIs) {
  GameManager& gm = start();
  EXPECT_TRUE(level(0).activeSelf());
  EXPECT_EQ(level(0).tag(), "activelevel");
  EXPECT_FALSE(level(1).activeSelf());
  EXPECT_EQ(labelOf(gm.level_text), "LEVEL 1");
  EXPECT_EQ(gm.levels.get(), engine.findWithTag("levels"));
}

TEST_F(GameManagerTest, SavedLevelBecomesTheOnlyActiveLevel) {
  saveBeforeStart(folder, {{"current_level", 3}});
  GameManager& gm = start();
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(level(i).activeSelf(), i == 3) << i;
    EXPECT_EQ(level(i).tag(), i == 3 ? "activelevel" : "Untagged") << i;
  }
  EXPECT_EQ(labelOf(gm.level_text), "LEVEL 4");
  EXPECT_EQ(labelOf(gm.level_text2), "LEVEL 4");
  EXPECT_EQ(engine.findWithTag("activelevel"), &level(3));
}

TEST_F(GameManagerTest, ASavedLevelTheStageLacksFallsBackToTheFirstLevel) {
  // A stage opened by start() has six levels by default, 0 to 5, so 9 lies past the end and index
  // 0 is used instead.
  saveBeforeStart(folder, {{"current_level", 9}});
  GameManager& gm = start();
  EXPECT_EQ(engine.findWithTag("activelevel"), &level(0));
  EXPECT_TRUE(level(0).activeSelf());
  EXPECT_EQ(labelOf(gm.level_text), "LEVEL 1");
}

// The in-play counters show the saved totals from the first frame, as the menu's totals do.
TEST_F(GameManagerTest, StartUpShowsTheSavedTotalsOnEveryLabelAndReadsTheSelection) {
  saveBeforeStart(folder, {{"coin", 12}, {"diamond", 3}, {"current_object", 2}, {"current_skin", 4}});
  GameManager& gm = start();
  EXPECT_EQ(gm.main_coin, 12);
  EXPECT_EQ(gm.main_diamond, 3);
  EXPECT_EQ(labelOf(gm.root_coin_text), "12");
  EXPECT_EQ(labelOf(gm.root_diamond_text), "3");
  EXPECT_EQ(labelOf(gm.coin_text), "12");
  EXPECT_EQ(labelOf(gm.diamond_text), "3");
  EXPECT_EQ(gm.current_object, 2);
  EXPECT_EQ(gm.current_skin, 4);
}

TEST_F(GameManagerTest, CreationClaimsTheSingletonAndSetsThePlayClock) {
  // A bare engine without the fixture's scene, so that creating the manager is the one thing that
  // can change the singleton and the clock.
  TempFolder other;
  Engine first(EngineSettings{other.path(), 1});
  // Both clock values start out different from what is expected below, so the checks can't pass
  // unless creation sets them.
  first.time().timeScale = 0.0f;
  first.time().fixedDeltaTime = 0.5f;
  auto* gm = first.createObject("GameManager")->addComponent<GameManager>();
  EXPECT_EQ(GameManager::singleton.get(), gm);
  EXPECT_TRUE(gm->first_run);
  EXPECT_EQ(first.time().timeScale, 1.0f);
  EXPECT_EQ(first.time().fixedDeltaTime, 0.02f);

  SceneObject* duplicate = first.createObject("Duplicate");
  duplicate->addComponent<GameManager>();
  first.runFrame(1.0f / 60);
  EXPECT_EQ(GameManager::singleton.get(), gm);
  EXPECT_EQ(first.roots().size(), 1u) << "the duplicate destroyed its own object";
}

TEST_F(GameManagerTest, TheManagerOfALoadedSceneTakesOverTheSingleton) {
  GameManager& first = start(2, 2);
  Ref<GameManager> old(&first);
  engine.loadScene(1);
  engine.runFrame(1.0f / 60);
  EXPECT_FALSE(old);
  ASSERT_TRUE(GameManager::singleton);
  EXPECT_EQ(engine.activeSceneIndex(), 1);
}

TEST_F(GameManagerTest, ASavedStageOtherThanTheOpenSceneIsLoadedAndRestoredThere) {
  saveBeforeStart(folder, {{"current_stage", 1}, {"current_level", 1}});
  start(2, 3);
  EXPECT_EQ(engine.activeSceneIndex(), 1) << "loaded at the end of the first frame";
  // The second frame runs the start-up of scene 1, which picks level 1; the first frame ended with
  // the load.
  engine.runFrame(1.0f / 60);
  EXPECT_EQ(engine.findWithTag("activelevel"), &level(1));
  EXPECT_EQ(labelOf(GameManager::singleton.get()->level_text), "LEVEL 2");
}

TEST_F(GameManagerTest, StartGameRestoresHealthOnlyWhenAskedAndResumesTime) {
  GameManager& gm = start();
  gm.health = 0.25f;
  engine.time().timeScale = 0.0f;
  // The argument true keeps the health as it is, 0.25 here; false sets it back to 1.
  gm.StartGame(true);
  EXPECT_EQ(gm.health, 0.25f);
  EXPECT_TRUE(gm.GameStarted);
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  gm.StartGame(false);
  EXPECT_EQ(gm.health, 1.0f);
}

TEST_F(GameManagerTest, ACrashFreezesTimeAndOpensThePreLevelScreenWithTheContinueOffer) {
  GameManager& gm = start();
  gm.EndGame(0);
  EXPECT_TRUE(gm.GameEnded);
  EXPECT_EQ(engine.time().timeScale, 0.0f);
  for (const auto* hidden : {&gm.Button_Character, &gm.Button_Skins, &gm.Button_RemoveAd, &gm.button_go})
    EXPECT_FALSE(hidden->get()->activeSelf()) << hidden->get()->name();
  for (const auto* shown : {&gm.button_counter, &gm.button_keep_goin, &gm.restrt_text, &gm.level_text})
    EXPECT_TRUE(shown->get()->activeSelf()) << shown->get()->name();
  SceneObject* bsl = gm.bsl.get();
  EXPECT_TRUE(bsl->activeSelf());
  for (int part : {6, 7}) EXPECT_FALSE(bsl->child(part)->activeSelf()) << part;
}

TEST_F(GameManagerTest, OtherEndingsOnlyMarkTheRunEndedAndAFinishedLevelAsksForTheFade) {
  GameManager& gm = start();
  int fades = 0;
  gm.whenLevelFinished([&fades] { ++fades; });
  gm.bsl.get()->setActive(false);
  // The order matters because fades adds up over both passes: type 2 must leave it at 0 before
  // type 1 raises it to 1.
  for (int type : {2, 1}) {
    // The pass before leaves this true, which would let the check below succeed without EndGame
    // doing anything.
    gm.GameEnded = false;
    gm.EndGame(type);
    EXPECT_TRUE(gm.GameEnded) << type;
    EXPECT_EQ(engine.time().timeScale, 1.0f) << type;
    EXPECT_TRUE(gm.Button_Character.get()->activeSelf()) << type;
    EXPECT_FALSE(gm.bsl.get()->activeSelf()) << type;
    EXPECT_EQ(fades, type == 1 ? 1 : 0) << type;
  }
}

TEST_F(GameManagerTest, StartingPlayHidesTheOutOfHealthPanelThatACrashShowed) {
  GameManager& gm = start();
  scene().outOfHealthPanel->setActive(true);
  gm.StartGame(false);
  EXPECT_FALSE(scene().outOfHealthPanel->activeSelf());
}

}  // namespace
}  // namespace topple
