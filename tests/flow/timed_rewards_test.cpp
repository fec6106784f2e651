#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/save_load_cache.h"
#include "course/goal.h"
#include "flow/before_start_level_screen_controller.h"
#include "platform/ads/ad_client.h"
#include "platform/physics/box_collider.h"
#include "platform/save/date_time.h"
#include "platform/save/kvs_file.h"
#include "platform/ui/text.h"
#include "support/game_scene.h"
#include "support/video_client.h"

namespace topple {
namespace {

using namespace std::chrono_literals;
using save::DateTime;

using testing_support::VideoClient;

// The game's local clock stands at `now` until a test moves it; the main file holds the claim
// times an earlier session saved (or nothing, on a first start).
class TimedRewardsTest : public testing_support::GameSceneTest {
 protected:
  TimedRewardsTest() {
    // The clock function captures this fixture, so the destructor has to take it out again;
    // otherwise later clock reads would reach a destroyed object.
    save::setLocalClock([this] { return now; });
  }
  ~TimedRewardsTest() override { save::setLocalClock({}); }

  // Call this before start(), because start-up reads the file in its first frame. A negative age
  // puts the claim in the future, as if the clock had since been set back. The balances 7 and 3
  // are the base for the sums checked later.
  void claimedBefore(std::chrono::seconds coinAgo, std::chrono::seconds diamondAgo) {
    auto main = save::KvsFile::open(folder / "main.kvs");
    main->saveDateTime("reward_date_coin", now - coinAgo);
    main->saveDateTime("reward_date_diamond", now - diamondAgo);
    main->saveInt("coin", 7);
    main->saveInt("diamond", 3);
    main->sync();
  }

  // Opens the scene and runs its first frame, `frameTime` long, in which start-up runs.
  void start(float frameTime = step) {
    open({.gun = false, .course = false, .shooterTemplates = false});
    screen = scene().screen;
    coinLabel = scene().coinRewardLabel;
    diamondLabel = scene().diamondRewardLabel;
    // The video id and the recording client are put in place after the scene opens but before its
    // first frame.
    manager().videoID = "video-x";
    manager().ad = client = std::make_shared<VideoClient>();
    engine.runFrame(frameTime);
  }

  // Plays the end of a watched video without showing one. The page must be set first, since the
  // event itself does not say which reward it is for; `ad_page` does.
  void report(const std::string& page) {
    manager().ad_page = page;
    manager().onRewardedVideoEvent(std::string(ads::AdClient::rewardedEvent), "");
  }

  static std::string text(const Ref<SceneObject>& label) { return label.get()->getComponent<ui::Text>()->text(); }

  // A fixed moment, so that claim ages and saved dates come out the same on every run.
  DateTime now = save::parseDateTime("2026-12-24T10:00:00").value();
  BeforeStartLevelScreenController* screen = nullptr;
  ui::Text* coinLabel = nullptr;
  ui::Text* diamondLabel = nullptr;
  std::shared_ptr<VideoClient> client;
};

// 72 hours, well past both the two-hour and the four-hour countdown.
constexpr std::chrono::seconds longAgo = 24h * 3;

TEST_F(TimedRewardsTest, OnTheFirstStartBothRewardsCountDownFromTheirFullWait) {
  start();
  // The first frame already takes 0.02 s off the two hours, and the label drops the fraction:
  // 01:59:59.98 reads 01:59:59. One more second leaves 01:59:58.98.
  EXPECT_EQ(coinLabel->text(), "01:59:59");
  EXPECT_EQ(diamondLabel->text(), "03:59:59");
  engine.runFrame(1.0f);
  EXPECT_EQ(coinLabel->text(), "01:59:58");
  EXPECT_EQ(diamondLabel->text(), "03:59:58");
}

// What start-up makes of the claim times, as the labels read after the first frame (0.02 s).
struct StartUpCase {
  std::chrono::seconds coinAgo, diamondAgo;
  const char* coin;
  const char* diamond;
};

// GoogleTest finds this overload through the parameter's namespace and uses it to describe the
// case in its output.
void PrintTo(const StartUpCase& c, std::ostream* os) {
  *os << "claims " << c.coinAgo.count() << " s and " << c.diamondAgo.count() << " s back";
}

class RewardStartUpTest : public TimedRewardsTest, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(RewardStartUpTest, FindsARewardReadyOnceItsWaitSinceTheClaimIsOver) {
  claimedBefore(GetParam().coinAgo, GetParam().diamondAgo);
  start();
  EXPECT_EQ(coinLabel->text(), GetParam().coin);
  EXPECT_EQ(diamondLabel->text(), GetParam().diamond);
}

// A label reads the full wait minus the claim's age, less the first frame. For example, 30 minutes
// back leaves the coin 1:30:00, shown as 01:29:59, and 100 minutes back leaves the diamond
// 2:20:00, shown as 02:19:59. With the claim 25 hours ahead the coin has 27 hours left, and the
// label shows 26:59:59 without its whole day, as 02:59:59.
INSTANTIATE_TEST_SUITE_P(ClaimTimes, RewardStartUpTest,
                         ::testing::Values(StartUpCase{60min, 240min, "Get 50 Coin", "Get 2 Diamond"},
                                           StartUpCase{30min, 100min, "01:29:59", "02:19:59"},
                                           // An hour after the claim the coin is ready although
                                           // its countdown starts from two hours.
                                           StartUpCase{59min, 239min, "01:00:59", "00:00:59"},
                                           StartUpCase{longAgo, longAgo, "Get 50 Coin", "Get 2 Diamond"},
                                           // The clock was set back: more is left than a whole wait.
                                           StartUpCase{-30min, -30min, "02:29:59", "04:29:59"},
                                           // More than a day left: the hours within the day.
                                           StartUpCase{-25h, -25h, "02:59:59", "04:59:59"}));

TEST_F(TimedRewardsTest, TheLabelShowsZeroInTheLastSecondAndTheReadyTextInTheStepThatReachesZero) {
  // 59 minutes is just short of the hour at which start-up finds the coin ready, so 61 minutes, or
  // 3660 s, remain. The half-second first frame leaves 3659.5 s.
  claimedBefore(59min, longAgo);
  start(0.5f);
  EXPECT_EQ(coinLabel->text(), "01:00:59");
  // Real time: the countdown runs while play is frozen.
  engine.time().timeScale = 0.0f;
  // 3659.5 - 3659 leaves 0.5 s, which is cut to zero on the label but is not yet ready. Halves are
  // exact in floating point, so the next frame lands on zero itself.
  engine.runFrame(3659.0f);
  EXPECT_EQ(coinLabel->text(), "00:00:00") << "half a second left";
  engine.runFrame(0.5f);
  EXPECT_EQ(coinLabel->text(), "Get 50 Coin");
  engine.runFrame(10.0f);
  EXPECT_EQ(coinLabel->text(), "Get 50 Coin") << "a ready reward stays ready";
}

// The pages reported in order, and the balances expected afterwards from 7 coins and 3 diamonds.
struct ReportsCase {
  std::vector<std::string> reports;
  int coin;
  int diamond;
};

void PrintTo(const ReportsCase& c, std::ostream* os) {
  for (const std::string& page : c.reports) *os << page << " ";
}

class RewardReportsTest : public TimedRewardsTest, public ::testing::WithParamInterface<ReportsCase> {};

// Both rewards ready, 7 coins and 3 diamonds saved.
TEST_P(RewardReportsTest, EveryReportPaysTheRewardItBelongsTo) {
  const ReportsCase& c = GetParam();
  claimedBefore(longAgo, longAgo);
  start();
  for (const std::string& page : c.reports) report(page);
  // No frame runs after the reports, so the payment and the label change have to happen within the
  // event call. The stored and the manager's balances are checked apart because they are separate
  // copies.
  EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::main, "coin"), c.coin);
  EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::main, "diamond"), c.diamond);
  EXPECT_EQ(manager().main_coin, c.coin);
  EXPECT_EQ(manager().main_diamond, c.diamond);
  EXPECT_EQ(coinLabel->text(), c.coin == 7 ? "Get 50 Coin" : "") << "a paid reward waits again";
  EXPECT_EQ(diamondLabel->text(), c.diamond == 3 ? "Get 2 Diamond" : "");
}

// A coin report adds 50 and a diamond report adds 2, in either order. Two coin reports give 7 + 50
// + 50 = 107: payment follows the report and does not ask whether the wait has started again.
INSTANTIATE_TEST_SUITE_P(Reports, RewardReportsTest,
                         ::testing::Values(ReportsCase{{}, 7, 3}, ReportsCase{{"coin"}, 57, 3},
                                           ReportsCase{{"diamond"}, 7, 5}, ReportsCase{{"coin", "diamond"}, 57, 5},
                                           ReportsCase{{"diamond", "coin"}, 57, 5},
                                           ReportsCase{{"coin", "coin"}, 107, 3}));

TEST_F(TimedRewardsTest, APaidCoinRewardShowsOnBothLabelsRestartsItsWaitAndSurvivesTheNextSave) {
  claimedBefore(longAgo, longAgo);
  start();
  // Moves the clock on, so that the new claim time differs from the one at start-up. The coin's
  // date must become this moment, while the diamond's keeps its old value.
  now += 5min;
  report("coin");
  EXPECT_EQ(text(manager().coin_text), "57");
  EXPECT_EQ(text(manager().root_coin_text), "57");
  EXPECT_EQ(SaveLoadCache::load_datetime(SaveLoadCache::main, "reward_date_coin"), now);
  EXPECT_EQ(SaveLoadCache::load_datetime(SaveLoadCache::main, "reward_date_diamond"), now - 5min - longAgo);
  engine.runFrame(1.0f);
  // The wait restarts from a full two hours, and one second of frame time brings it to 01:59:59.
  EXPECT_EQ(coinLabel->text(), "01:59:59");
  EXPECT_EQ(diamondLabel->text(), "Get 2 Diamond");

  // A finished level saves the manager's own balance over the stored one.
  SceneObject* body = engine.createObject("Body");
  body->setTag("ShooterSign");
  auto* collider = body->addComponent<BoxCollider>();
  // The trigger is called directly, so the level finishes without any physics step.
  engine.createObject("Goal")->addComponent<Goal>()->onTriggerEnter(*collider);
  // Had the payment reached only the stored balance, this save would have put the manager's old 7
  // back.
  EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::main, "coin"), 57);
}

// How long ago the coin was claimed, whether a video is loaded, and then the client calls and the
// page expected after one press.
struct ButtonCase {
  std::chrono::seconds coinAgo;
  bool videoReady;
  std::vector<std::string> calls;
  const char* page;
};

void PrintTo(const ButtonCase& c, std::ostream* os) {
  *os << "claim " << c.coinAgo.count() << " s back, video " << (c.videoReady ? "ready" : "not ready");
}

class RewardButtonTest : public TimedRewardsTest, public ::testing::WithParamInterface<ButtonCase> {};

// The diamond reward waits meanwhile.
TEST_P(RewardButtonTest, AsksForItsVideoOnlyWhileItsRewardIsReady) {
  const ButtonCase& c = GetParam();
  // 30 minutes leaves the diamond still counting down, so its button must stay silent in all of
  // these cases.
  claimedBefore(c.coinAgo, 30min);
  start();
  client->videoReady = c.videoReady;
  screen->GetRewardCoin();
  EXPECT_EQ(client->calls, c.calls);
  EXPECT_EQ(manager().ad_page, c.page);
  EXPECT_EQ(coinLabel->text(), c.coinAgo == longAgo ? "Get 50 Coin" : "01:29:59") << "the press changes no state";
  // Cleared so that the coin button's call is not taken for one made by the diamond button.
  client->calls.clear();
  screen->GetRewardDiamond();
  EXPECT_TRUE(client->calls.empty());
}

// A ready reward with a loaded video shows it; without one, the press only starts a load for the
// id set in start(). While the reward is still waiting, even a loaded video is left alone.
INSTANTIATE_TEST_SUITE_P(Presses, RewardButtonTest,
                         ::testing::Values(ButtonCase{longAgo, true, {"show"}, "coin"},
                                           ButtonCase{longAgo, false, {"load video-x"}, ""},
                                           ButtonCase{30min, true, {}, ""}));

TEST_F(TimedRewardsTest, TheDiamondButtonAsksForTheDiamondVideo) {
  // The reverse of the coin cases: the diamond is ready and the coin waits, so the page can only
  // come from the diamond's own button.
  claimedBefore(30min, longAgo);
  start();
  screen->GetRewardDiamond();
  EXPECT_EQ(client->calls, std::vector<std::string>{"show"});
  EXPECT_EQ(manager().ad_page, "diamond");
}

}  // namespace
}  // namespace topple
