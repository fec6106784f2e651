// A session recorded with its frames' uneven time steps replays headless to the same scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/autoplayer.h"
#include "app/game_session.h"
#include "platform/ads/ad_overlay.h"
#include "platform/engine/scene_dump.h"
#include "platform/input/input_recorder.h"
#include "support/temp_folder.h"
#include "support/topple_command.h"

namespace topple {
namespace {

using testing_support::readFile;
using testing_support::runTopple;
using testing_support::TempFolder;

// A frame clock as uneven as a real one: 30 to 144 frames a second and a stall now and then.
float unevenStep(std::int64_t frame) {
  constexpr float steps[] = {1.0f / 60, 1.0f / 144, 1.0f / 30, 1.0f / 90, 1.0f / 60, 1.0f / 120};
  return frame % 500 == 0 ? 0.5f : steps[frame % 6];
}

// The main save file's whole-number entries (the reward dates are the wall clock's).
nlohmann::json savedCounts(const std::filesystem::path& file) {
  nlohmann::json entries = nlohmann::json::parse(readFile(file))["entries"];
  entries.erase(std::remove_if(entries.begin(), entries.end(), [](const auto& e) { return e["type"] != "int"; }),
                entries.end());
  return entries;
}

TEST(RecordReplayTest, ARecordedSessionReplaysHeadlessToTheSameDump) {
  TempFolder recordingData, replayData, scratch;
  const auto recording = scratch / "session.txt";
  // Long enough for the third start's interstitial, whatever the levels' difficulty.
  constexpr std::int64_t frameLimit = 30000;
  std::int64_t frames = 0;

  nlohmann::json recorded;
  {
    std::ostringstream report;
    auto autoplayer = std::make_unique<app::Autoplayer>(5, report);
    app::Autoplayer* player = autoplayer.get();
    float step = 0.0f;
    app::SessionOptions options;
    options.assetsDir = std::filesystem::path(TOPPLE_SOURCE_DIR) / "assets";
    options.dataDir = recordingData.path();
    options.seed = 5;
    auto recorder = std::make_unique<input::InputRecorder>(
        std::move(autoplayer), recording, [&step] { return step; }, std::vector<std::string>{"adverts on-screen"});
    input::InputRecorder* recorderSeen = recorder.get();
    options.input = std::move(recorder);
    options.advertsOnScreen = true;
    app::GameSession session(std::move(options));
    player->watch(session.engine());
    // The third start's interstitial waits for a close the autoplayer does not make; only a replay
    // with the overlay's rules ends up here too.
    const auto interstitialUp = [&] {
      return session.engine().system<ads::AdOverlay>()->showing() == ads::AdKind::Interstitial;
    };
    while (frames < frameLimit && !interstitialUp()) {
      step = unevenStep(++frames);
      session.engine().runFrame(step);
    }
    ASSERT_EQ(session.engine().system<ads::AdOverlay>()->showing(), ads::AdKind::Interstitial);
    session.quit();
    recorderSeen->finish();
    recorded = dumpScene(session.engine());
    ASSERT_NE(report.str(), "") << "the autoplayer finished a level on the way";
  }

  const auto dumpFile = scratch / "replayed.json";
  const auto replay = runTopple("run --headless --seed 5 --data-dir " + replayData.path().string() + " --input " +
                                    recording.string() + " --dump " + dumpFile.string(),
                                scratch);
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  EXPECT_NE(replay.out.find("ran " + std::to_string(frames) + " frames"), std::string::npos) << replay.out;
  EXPECT_EQ(nlohmann::json::parse(readFile(dumpFile)), recorded);
  EXPECT_EQ(savedCounts(replayData / "main.kvs"), savedCounts(recordingData / "main.kvs"));
}

}  // namespace
}  // namespace topple
