/*
 * Checks how the game manager deals with adverts: which loads it starts, when it shows a video and
 * which reward a watched one pays. The fixture builds an engine with a simulated advert network,
 * and tests either run frames until the network's own events arrive or call the manager's handlers
 * directly. A recording client can take the network's place to list the manager's calls in order.
 * ad_page links a request to its reward, as it is set when a video is shown and read when the
 * reward event comes. Several tests change scenes, because handlers stay with the shared client
 * after their manager is gone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/save_load_cache.h"
#include "flow/before_start_level_screen_controller.h"
#include "platform/ads/ad_service.h"
#include "platform/engine/component_registry.h"
#include "platform/save/date_time.h"
#include "platform/save/kvs_file.h"
#include "support/game_scene.h"

namespace topple {
namespace {

using ads::AdKind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using State = ads::SimulatedAdNetwork::State;
using testing_support::saveBeforeStart;
using testing_support::TempFolder;

// Writes down every call the game manager makes, with what ad_page held when a video was shown.
class RecordingClient final : public ads::AdClient {
 public:
  // Keeps a reference and reads ad_page at the moment of each show, so the manager has to outlive
  // the recorder's use.
  explicit RecordingClient(const GameManager& manager) : manager_(manager) {}

  std::vector<std::string> calls;
  // Decides which way a request goes: false makes the manager ask for a load, true makes it show
  // the video.
  bool videoReady = false;

  void addInterstitialEventHandler(ads::AdEventHandler) override { calls.push_back("addInterstitialEventHandler"); }
  void addRewardedVideoEventHandler(ads::AdEventHandler) override { calls.push_back("addRewardedVideoEventHandler"); }
  void initialize(const ads::AdProperties&) override { calls.push_back("initialize"); }
  void loadInterstitial(const std::string& unitId) override { calls.push_back("loadInterstitial " + unitId); }
  bool isInterstitialReady() const override { return false; }
  void showInterstitial() override { calls.push_back("showInterstitial"); }
  void loadRewardedVideo(const std::string& unitId) override { calls.push_back("loadRewardedVideo " + unitId); }
  bool isRewardedVideoReady() const override { return videoReady; }
  void showRewardedVideo() override { calls.push_back("showRewardedVideo for " + manager_.ad_page); }

 private:
  const GameManager& manager_;
};

// The page words whose screens these scenes leave out (the shop).
const char* const unpaidPageWords[] = {"skin"};

// Tests go through open(), except those that must set up the manager by hand before its creation.
// The folder is declared before the engine, so the saves' directory outlasts the engine that uses
// it.
class GameManagerAdsTest : public ::testing::Test {
 protected:
  // An engine with the ad service, its ids "app-x", "inter-x" and "video-x", showing stage 0
  // with the pre-level screen, which pays for the "aim" and "con" videos.
  GameManager& open(ads::SimulationSettings simulation, int scenes = 1) {
    engine = std::make_unique<Engine>(EngineSettings{folder.path(), 1});
    // The service has to be there before the scene opens, since a manager takes its ids and its
    // client from it while it is created.
    service = &engine->addSystem(
        std::make_unique<ads::AdService>(ads::AdSettings{{"app-x", "inter-x", "video-x"}, simulation}));
    auto owned = std::make_unique<testing_support::GameContent>(
        scenes, testing_support::SceneParts{.levels = 2, .gun = false, .course = false, .shooterTemplates = false});
    // The engine takes ownership of the content below; this plain pointer stays usable only as
    // long as the engine keeps it.
    content = owned.get();
    engine->setContent(std::move(owned));
    engine->openScene(0);
    return manager();
  }
  // Looked up on each call because a scene change brings another manager, so a reference from
  // before a load must not be used after it.
  GameManager& manager() { return *GameManager::singleton.get(); }
  ads::SimulatedAdNetwork& network() { return service->network(); }
  // The manager's client swapped for a recorder, once creation is over.
  RecordingClient& record(GameManager& gm) {
    auto client = std::make_shared<RecordingClient>(gm);
    // The manager's pointer becomes the only owner once this function returns. The next record()
    // on the same manager replaces it and so ends the earlier returned reference.
    gm.ad = client;
    return *client;
  }

  TempFolder folder;
  std::unique_ptr<Engine> engine;
  testing_support::GameContent* content = nullptr;
  ads::AdService* service = nullptr;
};

TEST_F(GameManagerAdsTest, CreationTakesTheConfiguredIdsOverTheSceneAndStartsBothLoads) {
  engine = std::make_unique<Engine>(EngineSettings{folder.path(), 1});
  service = &engine->addSystem(
      std::make_unique<ads::AdService>(ads::AdSettings{{"app-x", "inter-x", "video-x"}, {.loadDelaySeconds = 1.0}}));
  // A staged object is not created in full until attach(), which leaves room to fill in its fields
  // as a scene file would.
  SceneObject* placed = engine->createStaged("GameManager");
  auto* gm = static_cast<GameManager*>(engine->stageComponent(placed, std::make_unique<GameManager>(),
                                                              ComponentRegistry::instance().typeFor<GameManager>()));
  // All three ids get a value that differs from the configured ones, so the checks below can tell
  // which side won.
  gm->appID = gm->interstitialID = gm->videoID = "from-the-scene";
  engine->attach({placed});

  EXPECT_EQ(gm->appID, "app-x");
  EXPECT_EQ(gm->interstitialID, "inter-x");
  EXPECT_EQ(gm->videoID, "video-x");
  EXPECT_EQ(gm->ad, service->sharedInstance());
  EXPECT_EQ(gm->ad_page, "");
  EXPECT_TRUE(gm->first_run);
  // The delay of one second keeps both loads in this state while they are looked at, as no frame
  // has run yet.
  EXPECT_EQ(network().state(AdKind::Interstitial), State::Loading);
  EXPECT_EQ(network().unitId(AdKind::Interstitial), "inter-x");
  EXPECT_EQ(network().state(AdKind::RewardedVideo), State::Loading);
  EXPECT_EQ(network().unitId(AdKind::RewardedVideo), "video-x");
}

TEST_F(GameManagerAdsTest, EveryFailedLoadIsRetriedAtOnce) {
  open({.loadDelaySeconds = 1.0, .failureRate = 1.0});
  for (int failure = 0; failure < 2; ++failure) {
    // A frame of one second finishes the load, which fails at a rate of 1. Finding it Loading
    // again right after means the handler asked anew within that frame, and the second round shows
    // that a retry is retried too.
    engine->runFrame(1.0f);
    EXPECT_EQ(network().state(AdKind::Interstitial), State::Loading) << failure;
    EXPECT_EQ(network().unitId(AdKind::Interstitial), "inter-x") << failure;
    EXPECT_EQ(network().state(AdKind::RewardedVideo), State::Loading) << failure;
    EXPECT_EQ(network().unitId(AdKind::RewardedVideo), "video-x") << failure;
  }
}

TEST_F(GameManagerAdsTest, EveryClosedAdvertIsFollowedByTheNextLoadAndThePageStays) {
  GameManager& gm = open({.loadDelaySeconds = 0.5});
  engine->runFrame(0.5f);
  ASSERT_TRUE(network().isInterstitialReady());
  ASSERT_TRUE(network().isRewardedVideoReady());
  gm.requestRewardedVideo("coin");
  // Shown straight on the network, since this test is about what follows a close. Both adverts are
  // now up, and the single frame below closes both.
  network().showInterstitial();
  EXPECT_EQ(network().state(AdKind::RewardedVideo), State::Showing);
  engine->runFrame(1.0f / 60);
  EXPECT_EQ(network().state(AdKind::RewardedVideo), State::Loading) << "closed, so loading the next";
  EXPECT_EQ(network().state(AdKind::Interstitial), State::Loading);
  EXPECT_EQ(gm.ad_page, "coin") << "a reward does not clear the page";
}

TEST_F(GameManagerAdsTest, HandlersAnswerLoadFailuresAndClosesOnlyForTheirKind) {
  struct Case {
    // Picks the handler to call, and with it which of the two ids a new load must name.
    bool video;
    std::string_view event;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {false, ads::AdClient::loadFailedEvent, {"loadInterstitial inter-x"}},
      {false, ads::AdClient::closedEvent, {"loadInterstitial inter-x"}},
      {false, ads::AdClient::rewardedEvent, {}},
      {false, "AdShown", {}},
      {true, ads::AdClient::loadFailedEvent, {"loadRewardedVideo video-x"}},
      {true, ads::AdClient::closedEvent, {"loadRewardedVideo video-x"}},
      {true, ads::AdClient::rewardedEvent, {}},
      {true, "adclosed", {}},
  };
  GameManager& gm = open({});
  for (const Case& c : cases) {
    // A new recorder for each case keeps the calls of one row out of the next.
    RecordingClient& client = record(gm);
    if (c.video) gm.onRewardedVideoEvent(std::string(c.event), "message");
    else gm.onInterstitialEvent(std::string(c.event), "message");
    // Only a failed load and a close lead to a call. A reward, another event such as "AdShown" or
    // a word in different case such as "adclosed" must leave the list empty.
    EXPECT_EQ(client.calls, c.calls) << (c.video ? "video " : "interstitial ") << c.event;
  }
}

TEST_F(GameManagerAdsTest, ARequestShowsAReadyVideoForThePageElseOnlyAsksForALoad) {
  GameManager& gm = open({});
  RecordingClient& client = record(gm);
  gm.requestRewardedVideo("aim");
  EXPECT_THAT(client.calls, ElementsAre("loadRewardedVideo video-x"));
  EXPECT_EQ(gm.ad_page, "") << "not ready: the page is not taken";

  // Emptied so that the next check sees the second request alone, without the load from the first.
  client.calls.clear();
  client.videoReady = true;
  gm.requestRewardedVideo("aim");
  EXPECT_THAT(client.calls, ElementsAre("showRewardedVideo for aim")) << "the page is set before the show";
  EXPECT_EQ(gm.ad_page, "aim");
}

TEST_F(GameManagerAdsTest, AWatchedVideoPaysTheFirstRewardAddedForExactlyItsPage) {
  GameManager& gm = open({});
  std::string paid;
  gm.addReward("skin", [&paid] { paid = "skin"; });
  gm.addReward("coin", [&paid] { paid = "first coin"; });
  gm.addReward("coin", [&paid] { paid = "second coin"; });
  // Returns the name of the reward that ran, or an empty string if none did, because `paid` is
  // cleared before each event.
  auto pay = [&](const std::string& page) {
    paid.clear();
    gm.ad_page = page;
    gm.onRewardedVideoEvent(std::string(ads::AdClient::rewardedEvent), "");
    return paid;
  };
  EXPECT_EQ(pay("coin"), "first coin");
  EXPECT_EQ(pay("skin"), "skin");
  // The page must match in full: a capital letter, a trailing space, a mere beginning or an empty
  // page pays nothing.
  for (const char* other : {"", "Coin", "coin ", "co", "diamond"}) EXPECT_EQ(pay(other), "") << other;
}

TEST_F(GameManagerAdsTest, AWatchedVideoForAnUnpaidPageWordChangesNothing) {
  GameManager& gm = open({});
  engine->runFrame(1.0f / 60);
  for (const char* word : unpaidPageWords) {
    RecordingClient& client = record(gm);
    gm.ad_page = word;
    const std::int32_t coins = gm.main_coin, diamonds = gm.main_diamond;
    gm.onRewardedVideoEvent(std::string(ads::AdClient::rewardedEvent), "");
    EXPECT_THAT(client.calls, IsEmpty()) << word;
    EXPECT_EQ(gm.ad_page, word);
    EXPECT_EQ(gm.main_coin, coins) << word;
    EXPECT_EQ(gm.main_diamond, diamonds) << word;
  }
}

TEST_F(GameManagerAdsTest, WatchedAimAndConVideosReachThePreLevelScreen) {
  GameManager& gm = open({});
  BeforeStartLevelScreenController* screen = content->scene().screen;
  engine->runFrame(1.0f / 60);
  const std::string rewarded(ads::AdClient::rewardedEvent);

  gm.ad_page = "aim";
  gm.onRewardedVideoEvent(rewarded, "");
  EXPECT_TRUE(screen->aim_ads);

  // A crash with 25 taken: the continue gives it back and resumes play.
  gm.health = -0.05f;
  // The damage is kept as text in hundredths of health, so "25" gives back 0.25 and -0.05 becomes
  // 0.2.
  gm.last_object_damage = "25";
  gm.GameEnded = true;
  // Time is stopped first so that the check for 1 below proves that the continue started it again.
  engine->time().timeScale = 0.0f;
  gm.ad_page = "con";
  gm.onRewardedVideoEvent(rewarded, "");
  EXPECT_FLOAT_EQ(gm.health, 0.2f);
  EXPECT_FALSE(gm.GameEnded);
  EXPECT_EQ(engine->time().timeScale, 1.0f);
}

TEST_F(GameManagerAdsTest, HandlersOfManagersThatAreGoneDoNothing) {
  // Stage 0's manager loads the saved stage 1 at the end of the first frame; stage 1's manager
  // adds its own handlers, and then its object is destroyed too.
  saveBeforeStart(folder, {{"current_stage", 1}});
  open({.loadDelaySeconds = 1.0, .failureRate = 1.0}, 2);
  // Refs turn false once their object is destroyed, so the test can tell that each manager is
  // really gone.
  Ref<GameManager> first = GameManager::singleton;
  engine->runFrame(1.0f / 60);
  ASSERT_FALSE(first);
  ASSERT_EQ(engine->activeSceneIndex(), 1);
  Ref<GameManager> second = GameManager::singleton;
  ASSERT_TRUE(second);
  // Destruction takes effect at the end of a frame, hence the frame before the check.
  engine->destroy(&second.get()->object());
  engine->runFrame(1.0f / 60);
  ASSERT_FALSE(second);

  // By now each load has had its full second and fails. A living manager would answer with a new
  // load and the state would be Loading; Empty shows that the leftover handlers kept still.
  engine->runFrame(1.0f);
  EXPECT_EQ(network().state(AdKind::Interstitial), State::Empty) << "no handler asked for another load";
  EXPECT_EQ(network().state(AdKind::RewardedVideo), State::Empty);
}

// Claims of the timed rewards long ago, 7 coins and 3 diamonds: both rewards ready at start-up.
void bothRewardsReady(const TempFolder& folder) {
  // Has to run before open(), and the sync at the end puts the values on disk where the engine's
  // own saves will read them.
  auto main = save::KvsFile::open(folder / "main.kvs");
  const save::DateTime longAgo = save::localNow() - std::chrono::hours(24 * 3);
  main->saveDateTime("reward_date_coin", longAgo);
  main->saveDateTime("reward_date_diamond", longAgo);
  main->saveInt("coin", 7);
  main->saveInt("diamond", 3);
  main->saveInt("current_stage", 1);
  main->sync();
}

TEST_F(GameManagerAdsTest, AWatchedVideoPaysOnceInEveryStageHoweverManyManagersCameBefore) {
  // Stage 0's manager loads the saved stage 1 at once; a later load opens stage 2. Every one of
  // the three managers added its handlers to the one client, which keeps them all.
  bothRewardsReady(folder);
  open({}, 3);
  engine->runFrame(1.0f / 60);
  ASSERT_EQ(engine->activeSceneIndex(), 1);
  // The first frame ended with the scene change, so the new stage gets a frame of its own before
  // its screen is used.
  engine->runFrame(1.0f / 60);
  content->scene().screen->GetRewardCoin();
  engine->runFrame(1.0f / 60);
  // The video pays 50 on top of the saved 7. If the handler of the manager before had paid as
  // well, the result would be 107.
  EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::main, "coin"), 57) << "one coin video in stage 1";
  EXPECT_EQ(manager().main_coin, 57);

  // The next stage, as the level changer opens it after a stage's last level.
  SaveLoadCache::Save(SaveLoadCache::main, "current_stage", 2);
  // The saved stage is changed before the load, so the manager that opens in stage 2 finds its own
  // stage in the saves.
  engine->loadScene(2);
  engine->runFrame(1.0f / 60);
  ASSERT_EQ(engine->activeSceneIndex(), 2);
  engine->runFrame(1.0f / 60);
  content->scene().screen->GetRewardDiamond();
  engine->runFrame(1.0f / 60);
  // One payment of 2 on top of 3 makes 5; a payment from each of the three managers' handlers
  // would make 9.
  EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::main, "diamond"), 5) << "one diamond video in stage 2";
  EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::main, "coin"), 57);
  EXPECT_EQ(manager().main_diamond, 5);
}

TEST_F(GameManagerAdsTest, ADuplicateManagerPaysNothingWhileItWaitsForItsEnd) {
  GameManager& gm = open({});
  engine->runFrame(1.0f / 60);
  // "skin": the shop, whose page word it is, is not in these scenes.
  int paid = 0;
  gm.addReward("skin", [&paid] { ++paid; });
  gm.requestRewardedVideo("skin");
  ASSERT_EQ(network().state(AdKind::RewardedVideo), State::Showing);
  // A second manager destroys itself, which takes effect at the end of the next frame, when the
  // video's reward has come. Even a reward some screen gave it does not pay.
  auto* duplicate = engine->createObject("Duplicate")->addComponent<GameManager>();
  ASSERT_EQ(GameManager::singleton.get(), &gm);
  // The different amount shows who paid: 1 is the real manager alone, 100 the duplicate alone and
  // 101 both.
  duplicate->addReward("skin", [&paid] { paid += 100; });
  duplicate->ad_page = "skin";
  engine->runFrame(1.0f / 60);
  EXPECT_EQ(paid, 1);
}

TEST_F(GameManagerAdsTest, TheManagerOfALoadedSceneKeepsTheAdvertsLoading) {
  saveBeforeStart(folder, {{"current_stage", 1}});
  // The same settings as in the test of managers that are gone, but here the second manager lives
  // on, so the failed loads must end in Loading and not in Empty.
  open({.loadDelaySeconds = 1.0, .failureRate = 1.0}, 2);
  engine->runFrame(1.0f / 60);
  ASSERT_EQ(engine->activeSceneIndex(), 1);
  engine->runFrame(1.0f);
  EXPECT_EQ(network().state(AdKind::Interstitial), State::Loading);
  EXPECT_EQ(network().state(AdKind::RewardedVideo), State::Loading);
}

TEST(GameManagerWithoutAds, AnEngineWithoutTheAdServiceShowsNoAdverts) {
  TempFolder folder;
  Engine engine(EngineSettings{folder.path(), 1});
  auto* gm = engine.createObject("GameManager")->addComponent<GameManager>();
  EXPECT_EQ(gm->ad, nullptr);
  // With no client the request must return without taking the page, just as when a video is not
  // ready.
  gm->requestRewardedVideo("coin");
  EXPECT_EQ(gm->ad_page, "");
}

}  // namespace
}  // namespace topple
