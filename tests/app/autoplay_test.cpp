// The autoplayer plays the real content from a first start, as a person would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>

#include "support/temp_folder.h"
#include "support/topple_command.h"

namespace topple {
namespace {

using testing_support::runTopple;
using testing_support::TempFolder;

struct FinishedLevel {
  int stage, level;
  double seconds;
  int shots, coins, crashes;
};

// Every level a game of the given length finishes on its own, and the data folder afterwards.
struct Game {
  std::vector<FinishedLevel> levels;
  TempFolder data;
};

// Long enough for every level of both stages and a few replays of the last one.
constexpr int wholeGameFrames = 24000;
// No level may take the autoplayer longer than this, retries included.
constexpr double boundSeconds = 180.0;

class AutoplayTest : public ::testing::Test {
 protected:
  std::unique_ptr<Game> play(int frames, const std::string& options = "") {
    auto game = std::make_unique<Game>();
    const auto run = runTopple("run --headless --autoplay --seed 3 --frames " + std::to_string(frames) +
                                   " --data-dir " + game->data.path().string() + " " + options,
                               scratch);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::regex line(R"(level stage=(\d+) level=(\d+) seconds=([\d.]+) shots=(\d+) coins=(\d+) crashes=(\d+))");
    std::istringstream out(run.out);
    for (std::string text; std::getline(out, text);) {
      std::smatch m;
      if (std::regex_match(text, m, line))
        game->levels.push_back(
            {std::stoi(m[1]), std::stoi(m[2]), std::stod(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6])});
    }
    return game;
  }

  int saved(const Game& game, const std::string& key) {
    const auto dump = runTopple("save dump " + (game.data / "main.kvs").string(), scratch);
    const std::regex line(key + "\tint\t(-?\\d+)");
    std::smatch m;
    return std::regex_search(dump.out, m, line) ? std::stoi(m[1]) : -1;
  }

  // Frames until `count` levels are finished and their fade is over: the levels follow one
  // another, each timed from its first start.
  static int framesThrough(const Game& game, std::size_t count) {
    double seconds = 0.0;
    for (std::size_t i = 0; i < count; ++i) seconds += game.levels[i].seconds;
    return static_cast<int>(std::lround(seconds * 60.0)) + 45;
  }

  TempFolder scratch;
};

// Every crash is restarted: the levels must be winnable without a continue.
TEST_F(AutoplayTest, APlayerWhoWatchesNoVideoFinishesEveryLevelOfBothStages) {
  auto game = play(30000, "--no-videos");
  ASSERT_GE(game->levels.size(), 6u);
  const std::pair<int, int> order[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}};
  for (std::size_t i = 0; i < std::size(order); ++i) {
    EXPECT_EQ(game->levels[i].stage, order[i].first) << i;
    EXPECT_EQ(game->levels[i].level, order[i].second) << i;
  }
}

TEST_F(AutoplayTest, FinishesEveryLevelOfEveryStageAndThenReplaysTheLastOne) {
  auto game = play(wholeGameFrames);
  ASSERT_GE(game->levels.size(), 7u);
  const std::pair<int, int> order[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {1, 2}};
  for (std::size_t i = 0; i < std::size(order); ++i) {
    EXPECT_EQ(game->levels[i].stage, order[i].first) << i;
    EXPECT_EQ(game->levels[i].level, order[i].second) << i;
    EXPECT_LT(game->levels[i].seconds, boundSeconds) << i;
    EXPECT_GT(game->levels[i].shots, 0) << i;
  }
  EXPECT_EQ(saved(*game, "current_stage"), 1);
  EXPECT_EQ(saved(*game, "current_level"), 2) << "the last level of the last stage is played again";
  EXPECT_GT(saved(*game, "coin"), 0);

  // The same game, stopped once the first level is done: its coins are saved and level 1 is next.
  auto first = play(framesThrough(*game, 1));
  ASSERT_GE(first->levels.size(), 1u);
  EXPECT_GT(saved(*first, "coin"), 0);
  EXPECT_EQ(saved(*first, "current_level"), 1);
  EXPECT_EQ(saved(*first, "current_stage"), 0);

  // Stopped once the first stage is done: the next stage is saved, from its first level.
  auto stage = play(framesThrough(*game, 3));
  ASSERT_GE(stage->levels.size(), 3u);
  EXPECT_EQ(saved(*stage, "current_stage"), 1);
  EXPECT_EQ(saved(*stage, "current_level"), 0);
}

TEST_F(AutoplayTest, AStageLoadedAtStartUpIsNoFinishedLevel) {
  Game savedStage;
  ASSERT_EQ(runTopple("save set " + (savedStage.data / "main.kvs").string() + " current_stage int 1", scratch).exitCode,
            0);
  const auto run = runTopple(
      "run --headless --autoplay --seed 3 --frames 200 --data-dir " + savedStage.data.path().string(), scratch);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, ::testing::Not(::testing::HasSubstr("level stage=")));
  EXPECT_THAT(run.out, ::testing::HasSubstr("stage 1"));
}

}  // namespace
}  // namespace topple
