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

constexpr int stages = 3;
constexpr int levelsPerStage = 8;
constexpr std::size_t levelsInGame = stages * levelsPerStage;
// No level may take the autoplayer longer than this, retries included.
constexpr double boundSeconds = 120.0;
// Long enough for every level of every stage when each one keeps within the bound; the games stop
// once the last level has been played again.
constexpr int wholeGameFrames = static_cast<int>(levelsInGame * boundSeconds * 60.0);
const std::string wholeGame = "--until-levels " + std::to_string(levelsInGame + 1);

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

// Every level of every stage in order, each within the bound and each needing shots.
void expectEveryLevelInTurn(const Game& game) {
  ASSERT_GE(game.levels.size(), levelsInGame);
  for (std::size_t i = 0; i < levelsInGame; ++i) {
    EXPECT_EQ(game.levels[i].stage, static_cast<int>(i) / levelsPerStage) << i;
    EXPECT_EQ(game.levels[i].level, static_cast<int>(i) % levelsPerStage) << i;
    EXPECT_LT(game.levels[i].seconds, boundSeconds)
        << "stage " << game.levels[i].stage << " level " << game.levels[i].level;
    EXPECT_GT(game.levels[i].shots, 0) << i;
  }
}

// Every crash is restarted: the levels must be winnable without a continue.
TEST_F(AutoplayTest, APlayerWhoWatchesNoVideoFinishesEveryLevelOfEveryStage) {
  expectEveryLevelInTurn(*play(wholeGameFrames, wholeGame + " --no-videos"));
}

TEST_F(AutoplayTest, FinishesEveryLevelOfEveryStageAndThenReplaysTheLastOne) {
  auto game = play(wholeGameFrames, wholeGame);
  expectEveryLevelInTurn(*game);
  ASSERT_GT(game->levels.size(), levelsInGame) << "the last level is played again";
  EXPECT_EQ(game->levels[levelsInGame].stage, stages - 1);
  EXPECT_EQ(game->levels[levelsInGame].level, levelsPerStage - 1);
  EXPECT_EQ(saved(*game, "current_stage"), stages - 1);
  EXPECT_EQ(saved(*game, "current_level"), levelsPerStage - 1);
  EXPECT_GT(saved(*game, "coin"), 0);

  // The same game, stopped once the first level is done: its coins are saved and level 1 is next.
  auto first = play(framesThrough(*game, 1));
  ASSERT_GE(first->levels.size(), 1u);
  EXPECT_GT(saved(*first, "coin"), 0);
  EXPECT_EQ(saved(*first, "current_level"), 1);
  EXPECT_EQ(saved(*first, "current_stage"), 0);

  // Stopped once the first stage is done: the next stage is saved, from its first level.
  auto stage = play(framesThrough(*game, levelsPerStage));
  ASSERT_GE(stage->levels.size(), static_cast<std::size_t>(levelsPerStage));
  EXPECT_EQ(saved(*stage, "current_stage"), 1);
  EXPECT_EQ(saved(*stage, "current_level"), 0);
}

TEST_F(AutoplayTest, StopsOnceTheLevelsAskedForAreFinished) {
  auto game = play(wholeGameFrames, "--until-levels 2");
  EXPECT_EQ(game->levels.size(), 2u);
  EXPECT_EQ(saved(*game, "current_level"), 2) << "the quit after the second level saved it";
}

TEST_F(AutoplayTest, ItsWaysOfPlayingNeedTheAutoplayer) {
  for (const std::string option : {"--until-levels 2", "--no-videos", "--no-fire"}) {
    const auto refused = runTopple("run --headless " + option, scratch);
    EXPECT_NE(refused.exitCode, 0) << option;
    EXPECT_THAT(refused.err, ::testing::HasSubstr(option.substr(0, option.find(' ')) + " is how the autoplayer plays"));
  }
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

// A player who never fires loses every level: what reaches the shooter hurts it more than its
// health, long before the finish line could meet it. Each level is opened from a save and played
// for as long as a level lasts that nobody shoots at.
class NeverFiringTest : public ::testing::TestWithParam<int> {};

TEST_P(NeverFiringTest, CrashesInEveryLevelOfTheStage) {
  const int stage = GetParam();
  constexpr int levelSeconds = 45;
  for (int level = 0; level < levelsPerStage; ++level) {
    SCOPED_TRACE("stage " + std::to_string(stage) + " level " + std::to_string(level));
    TempFolder data, scratch;
    for (const auto& [key, value] : {std::pair{"current_stage", stage}, std::pair{"current_level", level}})
      ASSERT_EQ(
          runTopple("save set " + (data / "main.kvs").string() + " " + key + " int " + std::to_string(value), scratch)
              .exitCode,
          0);
    const auto run = runTopple("run --headless --autoplay --no-fire --no-videos --seed 3 --frames " +
                                   std::to_string(levelSeconds * 60) + " --data-dir " + data.path().string(),
                               scratch);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, ::testing::HasSubstr("crash stage=" + std::to_string(stage) +
                                              " level=" + std::to_string(level) + " seconds="));
    EXPECT_THAT(run.out, ::testing::Not(::testing::HasSubstr("level stage="))) << "finished without a shot";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryStage, NeverFiringTest, ::testing::Range(0, stages));

}  // namespace
}  // namespace topple
