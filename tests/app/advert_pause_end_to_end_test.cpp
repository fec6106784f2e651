// An advert on the screen pauses the game under it, through the real binary: a session played
// up to the third start's interstitial, replayed with the interstitial left up for a while.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/autoplayer.h"
#include "app/game_session.h"
#include "platform/ads/ad_overlay.h"
#include "platform/input/input_recorder.h"
#include "support/temp_folder.h"
#include "support/topple_command.h"

namespace topple {
namespace {

using testing_support::headlessDump;
using testing_support::objectsByPath;
using testing_support::TempFolder;

// The middle of the overlay's close button.
constexpr const char* onClose = "0 360 1020";
constexpr const char* coinLabel = "Canvas/BeforeStart/PreLevel/RewardCoin/Label";
// Long enough for the third start, whatever the levels' difficulty.
constexpr std::int64_t frameLimit = 30000;

class AdvertPauseEndToEndTest : public ::testing::Test {
 protected:
  // Has the autoplayer (no videos) play with the adverts on the screen, recording its touches,
  // until the third start's interstitial comes up; returns that frame.
  std::int64_t recordUpToTheThirdStartsInterstitial() {
    std::ostringstream report;
    auto autoplayer = std::make_unique<app::Autoplayer>(1, report, app::Autoplayer::Videos::Never);
    app::Autoplayer* player = autoplayer.get();
    auto recorder = std::make_unique<input::InputRecorder>(
        std::move(autoplayer), recording, [] { return app::GameSession::frameTime; },
        std::vector<std::string>{"adverts on-screen"});
    input::InputRecorder* recorderSeen = recorder.get();
    app::SessionOptions options;
    options.assetsDir = std::filesystem::path(TOPPLE_SOURCE_DIR) / "assets";
    options.dataDir = recordingData.path();
    options.input = std::move(recorder);
    options.advertsOnScreen = true;
    app::GameSession session(std::move(options));
    player->watch(session.engine());
    const auto* overlay = session.engine().system<ads::AdOverlay>();
    std::int64_t frame = 0;
    while (frame < frameLimit && overlay->showing() != ads::AdKind::Interstitial) {
      savedBeforeTheAdvert = std::filesystem::exists(recordingData / "main.kvs");
      session.engine().runFrame(app::GameSession::frameTime);
      ++frame;
    }
    EXPECT_EQ(overlay->showing(), ads::AdKind::Interstitial);
    savedUnderTheAdvert = std::filesystem::exists(recordingData / "main.kvs");
    recorderSeen->finish();
    return frame;
  }

  void tapAt(std::int64_t frame, const char* where) {
    std::ofstream(recording, std::ios::app) << frame << " " << where << "\n";
  }

  // The replay of the recording on a fresh data folder, ended after `frames` frames.
  nlohmann::json replay(std::int64_t frames) {
    TempFolder data;
    return headlessDump(data, "--input " + recording.string() + " --frames " + std::to_string(frames), scratch);
  }

  TempFolder recordingData;
  TempFolder scratch;
  std::filesystem::path recording = scratch / "session.txt";
  bool savedBeforeTheAdvert = true;
  bool savedUnderTheAdvert = false;
};

double cameraZ(const nlohmann::json& dump) {
  return objectsByPath(dump).at("Main Camera")["position"][2].get<double>();
}

nlohmann::json managerFields(const nlohmann::json& dump) {
  return testing_support::componentFields(objectsByPath(dump).at("GameManager"), "GameManager");
}

// The seconds a reward's "HH:MM:SS" countdown label shows.
double labelSeconds(const nlohmann::json& label) {
  const std::string text = testing_support::dumpedText(label);
  int hours = 0, minutes = 0, seconds = 0;
  EXPECT_EQ(std::sscanf(text.c_str(), "%d:%d:%d", &hours, &minutes, &seconds), 3) << text;
  return hours * 3600.0 + minutes * 60.0 + seconds;
}

nlohmann::json withoutFrame(nlohmann::json dump) {
  dump.erase("frame");
  return dump;
}

TEST_F(AdvertPauseEndToEndTest, TheGameStandsStillUnderTheThirdStartsInterstitialUntilItIsClosed) {
  const std::int64_t shown = recordUpToTheThirdStartsInterstitial();
  ASSERT_LT(shown, frameLimit);
  EXPECT_FALSE(savedBeforeTheAdvert) << "nothing synced the saves before";
  EXPECT_TRUE(savedUnderTheAdvert) << "the advert paused the app, and the pause synced the saves";

  // Up for 20 seconds (its close is offered after 5), then closed.
  const std::int64_t closed = shown + 1200;
  tapAt(closed, onClose);

  const nlohmann::json comingUp = replay(shown);
  ASSERT_TRUE(managerFields(comingUp)["GameStarted"]);
  ASSERT_FALSE(managerFields(comingUp)["GameEnded"]) << "the third start began the level";
  const nlohmann::json stillUp = replay(closed - 1);
  // Everything the game holds stood still, only the frames went on: the game's clock, the camera,
  // health, the continue countdown and its label, the reward labels, the boxes' poses.
  EXPECT_EQ(stillUp["frame"], comingUp["frame"].get<int>() + 1200 - 1);
  EXPECT_EQ(nlohmann::json::diff(withoutFrame(comingUp), withoutFrame(stillUp)), nlohmann::json::array());
  EXPECT_EQ(cameraZ(stillUp), cameraZ(comingUp));
  EXPECT_EQ(managerFields(stillUp)["health"], 1.0);

  const nlohmann::json afterwards = replay(closed + 120);
  EXPECT_NEAR(cameraZ(afterwards) - cameraZ(comingUp), 4.0, 0.1) << "two seconds of play at 2 units a second";
  // The coin reward waits two hours from its first-run claim at the launch, and its wait is local
  // time, which ran on under the advert.
  const double played = static_cast<double>(closed + 120) / 60.0;
  EXPECT_NEAR(labelSeconds(objectsByPath(afterwards).at(coinLabel)), 7200.0 - played, 1.0);
}

// Played in a window, the autoplayer lets adverts run and closes an interstitial once it may, as
// a player does: the levels after the third start's interstitial are played and finished too.
TEST(AutoplayerUnderAdvertsTest, ClosesTheThirdStartsInterstitialAndPlaysOn) {
  TempFolder data;
  std::ostringstream report;
  auto autoplayer = std::make_unique<app::Autoplayer>(1, report, app::Autoplayer::Videos::Never);
  app::Autoplayer* player = autoplayer.get();
  app::GameSession session({.assetsDir = std::filesystem::path(TOPPLE_SOURCE_DIR) / "assets",
                            .dataDir = data.path(),
                            .input = std::move(autoplayer),
                            .advertsOnScreen = true});
  player->watch(session.engine());
  const auto* overlay = session.engine().system<ads::AdOverlay>();
  bool sawInterstitial = false;
  for (std::int64_t frame = 0; frame < frameLimit && player->finishedLevels() < 4; ++frame) {
    sawInterstitial = sawInterstitial || overlay->showing() == ads::AdKind::Interstitial;
    session.engine().runFrame(app::GameSession::frameTime);
  }
  EXPECT_TRUE(sawInterstitial);
  EXPECT_EQ(player->finishedLevels(), 4) << report.str();
  EXPECT_FALSE(overlay->showing());
}

}  // namespace
}  // namespace topple
