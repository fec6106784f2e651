// A whole game, frame by frame: the autoplayer plays the real content headless from a first start
// through all 24 levels, and every frame's own work (Engine::runFrame) is timed. A frame at whose
// end the next stage opened is a switch; the frames after it count towards the stage it opened.
//
// Prints, for each stage: bench frames stage=S frames=N mean_ms=X p99_ms=Y max_ms=Z
// and for each switch:    bench switch from=S ms=X
// Run it on one core, as a phone's game thread gets one: taskset -c 0 make bench.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "autoplayed_session.h"

namespace topple {
namespace {

using bench::AutoplayedSession;

constexpr int levelsInGame = 24;
// Far more than the autoplayer needs for the game (about 100 000 frames); a stop, not a target.
constexpr std::int64_t frameLimit = 400'000;

struct Switch {
  int from = 0;
  double ms = 0.0;
};

struct Game {
  std::map<int, std::vector<double>> frameMs;  // by stage
  std::vector<Switch> switches;
};

double percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[rank];
}

Game playWholeGame() {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("topple-stage-switch-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  Game game;
  {
    AutoplayedSession played(data);
    Engine& engine = played.session->engine();
    app::Autoplayer& player = *played.player;

    for (std::int64_t frame = 0; frame < frameLimit && player.finishedLevels() < levelsInGame; ++frame) {
      const int stage = engine.activeSceneIndex();
      const auto start = std::chrono::steady_clock::now();
      engine.runFrame(app::GameSession::frameTime);
      const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
      if (engine.activeSceneIndex() != stage) game.switches.push_back({stage, spent.count()});
      else game.frameMs[stage].push_back(spent.count());
    }
    played.session->quit();
  }
  std::filesystem::remove_all(data);
  return game;
}

void BM_StageFramesAndSwitches(benchmark::State& state) {
  for (auto _ : state) {
    const Game game = playWholeGame();
    double worst = 0.0;
    for (const auto& [stage, ms] : game.frameMs) {
      double sum = 0.0;
      for (double m : ms) sum += m;
      const double max = *std::max_element(ms.begin(), ms.end());
      worst = std::max(worst, max);
      std::printf("bench frames stage=%d frames=%zu mean_ms=%.3f p99_ms=%.3f max_ms=%.3f\n", stage, ms.size(),
                  sum / static_cast<double>(ms.size()), percentile(ms, 0.99), max);
    }
    for (const Switch& s : game.switches) {
      worst = std::max(worst, s.ms);
      std::printf("bench switch from=%d ms=%.3f\n", s.from, s.ms);
    }
    std::fflush(stdout);
    state.counters["worst_frame_ms"] = worst;
  }
}
BENCHMARK(BM_StageFramesAndSwitches)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace topple
