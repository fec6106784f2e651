/*
 * Checks the tap-to-start screen: starting a run, keeping a spare copy of the level, showing an
 * advert on every third start, and opening the menu instead. The fixture puts the shooting scene
 * into the state after a crash and swaps the manager's ad client for a recorder. The copy in
 * tempCubes and the counter k carry over from one start to the next, so tests with several starts
 * depend on their order and run a frame in between to let old copies go. The last test covers the
 * dead_ui button that returns to scene 0.
 */
#include "core/tab_to_start.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/dead_ui.h"
#include "platform/engine/component_registry.h"
#include "shooting/shooting_test_fixture.h"

namespace topple::shootingtest {
namespace {

// Writes down every call it gets; an interstitial is ready when the test says so.
class RecordingClient final : public ads::AdClient {
 public:
  // Mutable because the readiness questions are const methods and are recorded as well.
  mutable std::vector<std::string> calls;
  bool interstitialReady = false;

  void addInterstitialEventHandler(ads::AdEventHandler) override { calls.push_back("addInterstitialEventHandler"); }
  void addRewardedVideoEventHandler(ads::AdEventHandler) override { calls.push_back("addRewardedVideoEventHandler"); }
  void initialize(const ads::AdProperties&) override { calls.push_back("initialize"); }
  void loadInterstitial(const std::string& unitId) override { calls.push_back("loadInterstitial " + unitId); }
  bool isInterstitialReady() const override {
    // Recording the question itself shows that starts without an advert do not even ask whether
    // one is ready.
    calls.push_back("isInterstitialReady");
    return interstitialReady;
  }
  void showInterstitial() override { calls.push_back("showInterstitial"); }
  void loadRewardedVideo(const std::string& unitId) override { calls.push_back("loadRewardedVideo " + unitId); }
  bool isRewardedVideoReady() const override {
    calls.push_back("isRewardedVideoReady");
    return false;
  }
  void showRewardedVideo() override { calls.push_back("showRewardedVideo"); }
};

// The scene's tap-to-start screen over a stage of two levels, the crash controls of the
// pre-level panel up and its menu down, and the game waiting behind the screen.
class TabToStartTest : public ShootingTest {
 protected:
  TabToStartTest() : ShootingTest(2) {
    panels = scene().panel;
    // Children 0 to 2 are the crash controls and 3 to 5 the menu; openmenu() has to turn this
    // pattern round.
    for (int i = 0; i < 6; ++i) panels->child(i)->setActive(i < 3);
    hint = scene().hint;
    levels = scene().levels;
    tapScreen = &tab->object();
    menu = tab->_bsl.get();
    characterButton = tab->Button_Character.get();
    characterButton->setActive(false);
    tempCubes = scene().tempCubes;

    manager->interstitialID = "inter-x";
    // Replaces the client after the manager was created, so its start-up loads are not in the
    // list. The fixture and the manager share ownership.
    manager->ad = client = std::make_shared<RecordingClient>();
    // An ended run with 0.3 health and stopped time gives startgame() something to change in each
    // of these values.
    manager->GameEnded = true;
    manager->health = 0.3f;
    engine.time().timeScale = 0.0f;
    // Must be saved before the frame below, because start-up reads it to choose which player to
    // build.
    SaveLoadCache::Save(SaveLoadCache::main, "current_object", 2);  // a cube player from an earlier session
    frames(1);
    menu->setActive(false);  // the pre-level panel that start-up showed is away
  }

  // Makes one level the only active and tagged one. An index outside the stage leaves none active.
  void makeActive(int levelIndex) {
    for (int i = 0; i < levels->childCount(); ++i) {
      levels->child(i)->setTag(i == levelIndex ? "activelevel" : "Untagged");
      levels->child(i)->setActive(i == levelIndex);
    }
  }

  SceneObject* panels = nullptr;
  SceneObject* hint = nullptr;
  SceneObject* levels = nullptr;
  SceneObject* tapScreen = nullptr;
  SceneObject* menu = nullptr;
  SceneObject* characterButton = nullptr;
  SceneObject* tempCubes = nullptr;
  std::shared_ptr<RecordingClient> client;
};

TEST_F(TabToStartTest, StartUpHasThePreLevelScreenBuildTheSavedKindForTheGun) {
  // The saved value 2 selects the cube, which the gun's sign and bullet names confirm.
  EXPECT_EQ(screen->character, 2);
  ASSERT_TRUE(fire->FIRE_POINT);
  EXPECT_EQ(fire->FIRE_POINT.get()->name(), "CubeSign(Clone)");
  EXPECT_EQ(fire->FIRE.get()->name(), "CubeBullet(Clone)");
}

TEST_F(TabToStartTest, TheFirstStartKeepsOneInactiveCopyOfTheLevelAndStartsTheRun) {
  tab->startgame();
  ASSERT_EQ(tempCubes->childCount(), 1);
  SceneObject* copy = tempCubes->child(0);
  EXPECT_EQ(copy->name(), "0(Clone)");
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->position(), glm::vec3(0.0f, -100.0f, 0.0f));
  // glm::quat takes w first, so this is the identity: the copy is parked 100 units down without
  // any rotation.
  EXPECT_EQ(copy->rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(copy->child(0)->childCount(), 1) << "with its boxes";
  EXPECT_TRUE(levels->child(0)->activeInHierarchy()) << "the level itself plays on";

  EXPECT_EQ(tab->k, 1);
  // The same value is expected after openmenu(), so both ways out of this screen set the pre-level
  // timer to 10.
  EXPECT_EQ(screen->time, 10.0f);
  EXPECT_FALSE(tapScreen->activeSelf());
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_FALSE(aimButton->activeSelf());
  EXPECT_FALSE(manager->GameEnded);
  EXPECT_TRUE(manager->GameStarted);
  EXPECT_EQ(manager->health, 1.0f);
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  EXPECT_TRUE(client->calls.empty());
}

TEST_F(TabToStartTest, TheNextStartReplacesTheCopyWithOneOfTheNewlyActiveLevel) {
  tab->startgame();
  frames(1);
  makeActive(1);
  tab->startgame();
  // Removal waits for the end of the frame, so for now child 0 is the old copy and child 1 the new
  // one. Code that takes child 0 straight after a restart would get the old level.
  ASSERT_EQ(tempCubes->childCount(), 2) << "the old copy goes at the end of the frame";
  EXPECT_FALSE(tempCubes->child(1)->activeSelf());
  frames(1);
  ASSERT_EQ(tempCubes->childCount(), 1);
  EXPECT_EQ(tempCubes->child(0)->name(), "1(Clone)");
  EXPECT_FALSE(tempCubes->child(0)->activeSelf());
}

TEST_F(TabToStartTest, EveryThirdStartShowsAReadyInterstitialOrAsksForOne) {
  struct Start {
    bool ready;
    std::vector<std::string> calls;
  };
  // Starts 1, 2, 4 and 5 make no ad calls even though an advert is ready. Start 3 finds none and
  // asks for a load, and start 6 finds one and shows it.
  const std::vector<Start> starts = {
      {true, {}}, {true, {}}, {false, {"isInterstitialReady", "loadInterstitial inter-x"}},
      {true, {}}, {true, {}}, {true, {"isInterstitialReady", "showInterstitial"}},
  };
  for (std::size_t i = 0; i < starts.size(); ++i) {
    SCOPED_TRACE(i + 1);
    client->interstitialReady = starts[i].ready;
    // Both flags are put back so that GameStarted can be true only because this start set it.
    manager->GameEnded = true;
    manager->GameStarted = false;
    tab->startgame();
    EXPECT_EQ(client->calls, starts[i].calls);
    EXPECT_TRUE(manager->GameStarted) << "the run starts with or without an advert";
    client->calls.clear();
    frames(1);
  }
}

TEST_F(TabToStartTest, OpeningTheMenuSwitchesThePanelsAndLeavesTheRunNotStarted) {
  // Opening the menu is not a start: the health, the ended flag, the counter k and the empty
  // tempCubes must all stay as the fixture left them.
  tab->openmenu();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(panels->child(i)->activeSelf(), i >= 3) << "panel " << i;
  EXPECT_FALSE(tapScreen->activeSelf());
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_TRUE(characterButton->activeSelf());
  EXPECT_EQ(screen->time, 10.0f);

  EXPECT_TRUE(manager->GameEnded);
  EXPECT_FALSE(manager->GameStarted);
  EXPECT_EQ(manager->health, 0.3f);
  EXPECT_EQ(tempCubes->childCount(), 0);
  EXPECT_EQ(tab->k, 0);
}

TEST_F(TabToStartTest, TheButtonsAreBoundByName) {
  const ComponentType* tabType = ComponentRegistry::instance().find("TabToStart");
  ASSERT_NE(tabType, nullptr);
  // Calls the method the way a scene's button does, through its registered name and without
  // arguments; k reaching 1 proves that the name leads to startgame(). The other names are only
  // checked for being registered.
  tabType->operation("startgame")->call(*tab, {});
  EXPECT_EQ(tab->k, 1);
  ASSERT_NE(tabType->operation("openmenu"), nullptr);
  ASSERT_NE(ComponentRegistry::instance().find("dead_ui"), nullptr);
  EXPECT_NE(ComponentRegistry::instance().find("dead_ui")->operation("gohomeyankee"), nullptr);
}

TEST_F(TabToStartTest, GoingHomeLoadsTheFirstScene) {
  // Moves to scene 1 first, since a load of scene 0 could not be noticed from scene 0.
  engine.loadScene(1);
  frames(1);
  ASSERT_EQ(engine.activeSceneIndex(), 1);
  engine.createObject("DeadScreen")->addComponent<dead_ui>()->gohomeyankee();
  EXPECT_EQ(engine.activeSceneIndex(), 1) << "the load waits for the end of the frame";
  frames(1);
  EXPECT_EQ(engine.activeSceneIndex(), 0);
}

}  // namespace
}  // namespace topple::shootingtest
