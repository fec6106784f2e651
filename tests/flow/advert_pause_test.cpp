// The pre-level screen's countdowns under an advert on the screen: the crash's continue countdown
// waits for it, and the timed rewards' waits, which are local time, lose nothing to it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/game_manager.h"
#include "flow/before_start_level_screen_controller.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_service.h"
#include "platform/save/date_time.h"
#include "platform/save/kvs_file.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/game_scene.h"

namespace topple {
namespace {

using ads::AdKind;

// Adverts load at once and never fail, and hold the screen for five seconds; frames are a
// quarter of a second, and the game's local time moves on with them, as in a scripted run.
class AdvertPauseTest : public testing_support::GameSceneTest {
 protected:
  AdvertPauseTest() {
    save::setLocalClock([this] { return now; });
    service = &engine.addSystem(std::make_unique<ads::AdService>(
        ads::AdSettings{{"app", "inter", "video"}, {.loadDelaySeconds = 0.0, .screenShowSeconds = 5.0}}));
    network().showOnScreen();
    overlay = &engine.addSystem(std::make_unique<ads::AdOverlay>(network()));
  }
  ~AdvertPauseTest() override { save::setLocalClock({}); }

  // Opens the scene and runs its first frame, in which start-up runs.
  void start() {
    open({.gun = false, .course = false, .shooterTemplates = false});
    screen = scene().screen;
    run(1);
  }

  ads::SimulatedAdNetwork& network() { return service->network(); }
  void run(int count) {
    for (int i = 0; i < count; ++i) {
      engine.runFrame(frameSeconds);
      now += std::chrono::milliseconds(250);
    }
  }
  void crash() {
    manager().GameStarted = true;
    manager().last_object_damage = "10";
    manager().health = 0.0f;
    manager().EndGame(0);
  }
  std::string countdownText() { return scene().countdownLabel->text(); }

  static constexpr float frameSeconds = 0.25f;
  save::DateTime now = save::parseDateTime("2026-12-24T10:00:00").value();
  ads::AdService* service = nullptr;
  ads::AdOverlay* overlay = nullptr;
  BeforeStartLevelScreenController* screen = nullptr;
};

TEST_F(AdvertPauseTest, TheContinueCountdownWaitsWhileTheContinueVideoIsUp) {
  start();
  crash();
  run(28);
  ASSERT_FLOAT_EQ(screen->time, 3.0f);
  screen->keep_goin();
  run(1);
  ASSERT_EQ(overlay->showing(), AdKind::RewardedVideo);
  run(16);  // four seconds of the video: more than the countdown had left
  EXPECT_FLOAT_EQ(screen->time, 3.0f);
  EXPECT_EQ(countdownText(), "3");
  EXPECT_EQ(scene().keepGoingImage->color().a, 1.0f) << "not dimmed: the offer still stands";

  // Closed before its end, so no reward: the countdown goes on from where it stood.
  network().close(AdKind::RewardedVideo);
  run(1);
  EXPECT_EQ(overlay->showing(), std::nullopt);
  EXPECT_FLOAT_EQ(screen->time, 2.75f);
  EXPECT_EQ(manager().health, 0.0f);
  EXPECT_TRUE(manager().GameEnded);
  run(1);  // the next video loads
  screen->keep_goin();
  run(1);
  EXPECT_EQ(overlay->showing(), AdKind::RewardedVideo) << "the player may still ask for the video";
  EXPECT_FLOAT_EQ(screen->time, 2.5f);
}

TEST_F(AdvertPauseTest, TheContinueVideoWatchedToItsEndContinuesTheRun) {
  start();
  crash();
  run(36);
  ASSERT_FLOAT_EQ(screen->time, 1.0f);
  screen->keep_goin();
  run(19);
  EXPECT_EQ(overlay->showing(), AdKind::RewardedVideo);
  EXPECT_FLOAT_EQ(screen->time, 1.0f);
  run(1);  // its five seconds are over
  EXPECT_EQ(overlay->showing(), std::nullopt);
  EXPECT_FLOAT_EQ(manager().health, 0.1f) << "the last damage given back";
  EXPECT_FALSE(manager().GameEnded);
  EXPECT_EQ(screen->time, 10.0f);
}

TEST_F(AdvertPauseTest, TheRewardCountdownsStandStillUnderAnAdvertAndThenCatchUpWithLocalTime) {
  // The first start: both rewards wait from their claim, made at the launch.
  start();
  run(3);
  const ui::Text* coin = scene().coinRewardLabel;
  const ui::Text* diamond = scene().diamondRewardLabel;
  ASSERT_EQ(coin->text(), "01:59:59");
  network().showInterstitial();
  run(40);
  EXPECT_EQ(coin->text(), "01:59:59") << "ten seconds under the advert";
  EXPECT_EQ(diamond->text(), "03:59:59");

  network().close(AdKind::Interstitial);
  run(1);
  // 45 frames of a quarter second since the claim: 11.25 seconds, as if no advert had come.
  EXPECT_EQ(coin->text(), "01:59:48");
  EXPECT_EQ(diamond->text(), "03:59:48");
}

TEST_F(AdvertPauseTest, ACoinVideoStartsItsWaitAtItsClaimWhileTheDiamondsWaitMakesUpForTheVideo) {
  using namespace std::chrono_literals;
  auto main = save::KvsFile::open(folder / "main.kvs");
  main->saveDateTime("reward_date_coin", now - 72h);
  main->saveDateTime("reward_date_diamond", now - 30min);
  main->sync();
  start();
  ASSERT_EQ(scene().coinRewardLabel->text(), "Get 50 Coin");
  ASSERT_EQ(scene().diamondRewardLabel->text(), "03:29:59");
  screen->GetRewardCoin();
  run(19);
  ASSERT_EQ(overlay->showing(), AdKind::RewardedVideo);
  run(1);  // its five seconds are over: the reward is paid
  EXPECT_EQ(manager().main_coin, 50);
  EXPECT_EQ(scene().coinRewardLabel->text(), "01:59:59") << "a whole wait from the claim, after the video";
  EXPECT_EQ(scene().diamondRewardLabel->text(), "03:29:54") << "21 frames since start-up, the video's among them";
}

// The suspended frames are what the waits make up for, not the device's clock: a replay of the
// session, whose local time runs with its frames, shows the same.
TEST_F(AdvertPauseTest, TheRewardWaitsDoNotCountTheTimeTheAppWasAway) {
  using namespace std::chrono_literals;
  start();
  run(3);
  engine.appPause(true);
  now += 90min;
  engine.appPause(false);
  run(1);
  EXPECT_EQ(scene().coinRewardLabel->text(), "01:59:58");
  EXPECT_EQ(scene().diamondRewardLabel->text(), "03:59:58");
}

}  // namespace
}  // namespace topple
