/*
 * Checks the pre-level screen by driving its controller and the game manager frame by frame
 * through the scene they share. The first fixture lets start-up run in one frame, and `crash` then
 * ends a run with a chosen health so that the countdown, the continue offer, aim mode and the
 * skins screen can be tried. The video client records requests, and the tests call the reward
 * handlers `get_ad_con` and `get_ad_aim` themselves, so no advert has to play. The second fixture
 * adds a level changer and starts a level before ending it, because restarting needs the copy made
 * at that start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/tab_to_start.h"
#include "flow/before_start_level_screen_controller.h"
#include "flow/level_changer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "shooting/shooting_test_fixture.h"
#include "support/video_client.h"

namespace topple::shootingtest {
namespace {

using testing_support::VideoClient;

// The scene's pre-level screen (its panel, the countdown and keep-going buttons, the health bar
// and the skins screen with one tab per kind) after start-up, with a follower gathering what
// the shooter meets.
class PreLevelScreenTest : public ShootingTest {
 protected:
  PreLevelScreenTest() {
    panel = scene().panel;
    hidden = screen->object().child(1);
    // Switched on before the first frame, so that finding it off afterwards proves start-up hid
    // it.
    hidden->setActive(true);
    seconds = scene().countdownLabel;
    keepGoingImage = scene().keepGoingImage;
    bar = scene().healthBar;
    screen->sc = collector = engine.createObject("Follower")->addComponent<ShooterController>();
    skins = scene().skins;
    kindTabs = scene().kindTabs;

    // The id that a request passes on when it has to load a video, seen below as "load video-x".
    manager->videoID = "video-x";
    manager->ad = client = std::make_shared<VideoClient>();
    frames(1);
  }

  // The run crashed: the hit that ended it took `damage` percent.
  void crash(const std::string& damage, float healthLeft) {
    // Damage is text in percent while health is a fraction, so "35" is worth 0.35 when a continue
    // gives it back. The bar clamps its fill at 0 but the manager's health may stay negative, so
    // the two can differ after a crash.
    manager->GameStarted = true;
    manager->last_object_damage = damage;
    manager->health = healthLeft;
    bar->setFillAmount(healthLeft);
    manager->EndGame(0);
    // Shown by hand, so that a later check that the panel is hidden has something to prove.
    panel->setActive(true);
  }

  SceneObject* panel = nullptr;
  SceneObject* hidden = nullptr;
  ui::Text* seconds = nullptr;
  ui::Image* keepGoingImage = nullptr;
  ui::Image* bar = nullptr;
  ShooterController* collector = nullptr;
  SceneObject* skins = nullptr;
  std::vector<ui::Toggle*> kindTabs;
  std::shared_ptr<VideoClient> client;
};

TEST_F(PreLevelScreenTest, StartUpShowsTheFirstPanelAndWaitsForATapWithTheCountdownFull) {
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_TRUE(manager->GameEnded);
  EXPECT_EQ(screen->time, 10.0f);
  EXPECT_EQ(seconds->text(), "") << "no countdown while health is left";
}

TEST_F(PreLevelScreenTest, TheCountdownRunsOnRealTimeWhilePlayIsFrozenAndThenDimsKeepGoing) {
  crash("10", 0.0f);
  ASSERT_EQ(engine.time().timeScale, 0.0f);
  // Frames are given in real seconds; the frozen time scale must not stop the countdown.
  engine.runFrame(0.25f);
  EXPECT_EQ(seconds->text(), "10");
  EXPECT_FLOAT_EQ(screen->time, 9.75f);

  std::vector<std::string> shownTexts;
  // A quarter second is exact in binary, so 39 frames take 9.75 down to exactly 0. The label shows
  // the value from before each frame's step, hence 9.75 in the first of these frames and 0.5 in
  // the last but one.
  while (screen->time > 0.0f) {
    engine.runFrame(0.25f);
    shownTexts.push_back(seconds->text());
  }
  EXPECT_EQ(shownTexts.front(), "10") << "9.75 rounds up";
  EXPECT_EQ(shownTexts[shownTexts.size() - 2], "0") << "0.5 goes to the even neighbour";
  EXPECT_EQ(shownTexts.back(), "0");
  // The frame that reaches zero leaves the button alone; the dimming to half alpha comes one frame
  // later.
  EXPECT_EQ(keepGoingImage->color().a, 1.0f);

  engine.runFrame(0.25f);
  EXPECT_EQ(keepGoingImage->color(), glm::vec4(0.2f, 0.6f, 0.4f, 0.5f));
  EXPECT_EQ(seconds->text(), "0") << "the label stays";
  screen->keep_goin();
  EXPECT_TRUE(client->calls.empty()) << "too late to continue";
}

TEST_F(PreLevelScreenTest, KeepGoingAsksForTheContinueVideoWhileTheCountdownRuns) {
  crash("10", 0.0f);
  screen->keep_goin();
  EXPECT_EQ(client->calls, std::vector<std::string>{"show"});
  EXPECT_EQ(manager->ad_page, "con");

  client->calls.clear();
  client->videoReady = false;
  // Cleared by hand, otherwise the "con" left by the first press would hide whether a press that
  // merely loads sets the page.
  manager->ad_page = "";
  screen->keep_goin();
  EXPECT_EQ(client->calls, std::vector<std::string>{"load video-x"});
  EXPECT_EQ(manager->ad_page, "");
}

TEST_F(PreLevelScreenTest, ContinuingGivesTheLastDamageBackRemovesWhatWasGatheredAndResumesPlay) {
  crash("35", -0.05f);
  // Uses up part of the countdown, so that the full 10 seconds found after continuing must come
  // from a reset.
  engine.runFrame(2.0f);
  SceneObject* gathered = engine.createObject("Box");
  SceneObject* alreadyGone = engine.createObject("Box");
  // The list holds one object twice and one that is destroyed before the continue, and clearing it
  // has to cope with both.
  collector->go = {gathered, alreadyGone, gathered};
  engine.destroy(alreadyGone);
  frames(1);

  screen->get_ad_con();
  EXPECT_FALSE(panel->activeSelf());
  // Health is -0.05 + 0.35 = 0.3, while the bar starts from its clamped 0 and ends at 0.35.
  EXPECT_FLOAT_EQ(manager->health, 0.3f);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.35f) << "the bar's fill had been clamped to 0";
  EXPECT_FALSE(manager->GameEnded);
  EXPECT_TRUE(manager->GameStarted);
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  EXPECT_EQ(engine.time().fixedDeltaTime, 0.02f);
  EXPECT_EQ(screen->time, 10.0f);
  EXPECT_TRUE(collector->go.empty());
  // Destruction takes effect with the next frame, so the pointer can still be turned into a
  // reference here that then shows the object going.
  const Ref<SceneObject> box(gathered);
  frames(1);
  EXPECT_FALSE(box);
}

TEST_F(PreLevelScreenTest, CrashesContinuedBeforeTheCountdownEndsLeaveNoTasksBehind) {
  const std::size_t tasksBefore = engine.taskCount();
  for (int attempt = 0; attempt < 20; ++attempt) {
    crash("10", 0.0f);
    for (int frame = 0; frame < 5; ++frame) engine.runFrame(0.1f);
    // One waiting task per crash is allowed; a task left over from an earlier attempt would push
    // the count past this bound.
    EXPECT_LE(engine.taskCount(), tasksBefore + 1) << "attempt " << attempt;
    screen->get_ad_con();
    frames(1);
  }
  crash("10", 0.0f);
  engine.runFrame(0.1f);
  EXPECT_FLOAT_EQ(screen->time, 9.9f) << "the countdown still starts full and runs";
  while (screen->time > 0.0f) engine.runFrame(0.5f);
  frames(1);
  EXPECT_EQ(engine.taskCount(), tasksBefore) << "the one waiting task ends with the countdown";
}

TEST_F(PreLevelScreenTest, AimModeIsOfferedOnlyBeforePlayAndOncePerLevel) {
  struct Case {
    bool granted;
    bool ended;
    bool asks;
  };
  // `GameEnded` is also true before the first tap, so it stands for waiting for play. The second
  // case is refused because aim mode is already granted, the third because play is running.
  for (const Case c : {Case{false, true, true}, Case{true, true, false}, Case{false, false, false}}) {
    client->calls.clear();
    screen->aim_ads = c.granted;
    manager->GameEnded = c.ended;
    screen->get_aim();
    EXPECT_EQ(!client->calls.empty(), c.asks) << c.granted << c.ended;
    if (c.asks) {
      EXPECT_EQ(manager->ad_page, "aim");
    }
  }
}

TEST_F(PreLevelScreenTest, TheAimVideoGrantsAimModeAndBuildsTheRigWithTheGunFoundAtStartUp) {
  addCourse();
  manager->GameEnded = true;
  screen->get_ad_aim();
  EXPECT_TRUE(screen->aim_ads);
  // The muzzle has one child of its own, so the rig is the second; the assertion guards the access
  // to `child(1)`.
  ASSERT_EQ(muzzle->childCount(), 2);
  EXPECT_EQ(muzzle->child(1)->name(), "temp_aim");
  EXPECT_FALSE(fire->aim_btn.get()->activeSelf());
}

TEST_F(PreLevelScreenTest, TheSkinsScreenOpensOnTheCurrentKindsTabAndGivesWayToThePanelAgain) {
  screen->character = 2;
  panel->setActive(true);
  screen->SetActiveHometoSkin();
  EXPECT_TRUE(kindTabs[2]->isOn());
  EXPECT_FALSE(kindTabs[0]->isOn());
  EXPECT_TRUE(skins->activeSelf());
  EXPECT_FALSE(panel->activeSelf());
  // `activeSelf` reads an object's own flag, so these children can be on while the panel above
  // them is off.
  EXPECT_TRUE(panel->child(6)->activeSelf());
  EXPECT_TRUE(panel->child(7)->activeSelf());

  screen->SetActiveSkintoHome();
  EXPECT_FALSE(skins->activeSelf());
  EXPECT_TRUE(panel->activeSelf());
}

// The go and restart buttons with a level changer over a stage of two levels, after a crash.
class PreLevelButtonsTest : public ShootingTest {
 protected:
  PreLevelButtonsTest() : ShootingTest(1, {.levels = 2, .boxesPerLevel = 1, .levelChanger = true}) {
    frames(1);
    panel = scene().panel;
    beforeStart = &screen->object();
    // Switched off so that the restart test can see it come back on.
    beforeStart->child(2)->setActive(false);
    tab->startgame();  // the pristine copy of level 0
    manager->EndGame(0);
    panel->setActive(true);
  }

  SceneObject* panel = nullptr;
  SceneObject* beforeStart = nullptr;
  SceneObject* levels() { return scene().levels; }
};

TEST_F(PreLevelButtonsTest, GoStartsTheLevelAtOnceAndHidesThePanel) {
  // Set to the opposite of the expected result; the restart test does the same the other way
  // round.
  aimButton->setActive(true);
  screen->ButtonGo();
  EXPECT_FALSE(manager->GameEnded) << "play started";
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(panel->child(6)->activeSelf());
  EXPECT_TRUE(panel->child(7)->activeSelf());
  EXPECT_FALSE(aimButton->activeSelf());
}

TEST_F(PreLevelButtonsTest, RestartRebuildsTheLevelAndWaitsForTheNextTap) {
  aimButton->setActive(false);
  screen->restrt();
  EXPECT_EQ(levels()->child(0)->name(), "0(Clone)") << "the pristine copy took its place";
  EXPECT_TRUE(manager->GameEnded);
  // Unlike the go button, a restart leaves time frozen until the player taps.
  EXPECT_EQ(engine.time().timeScale, 0.0f);
  EXPECT_TRUE(beforeStart->child(2)->activeSelf());
  EXPECT_FALSE(beforeStart->child(1)->activeSelf());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(panel->child(6)->activeSelf());
  EXPECT_TRUE(panel->child(7)->activeSelf());
  EXPECT_TRUE(aimButton->activeSelf());
}

}  // namespace
}  // namespace topple::shootingtest
