// Long play: the autoplayer plays the real content headless for a million frames (the last level
// replays for most of them, with crashes, continues and restarts), and the frame rate and the
// memory at the end must match those at the start. The first and the last tenth of the run are
// timed; the resident memory is read after the first tenth and at the end.
//
// Prints: bench soak frames=N first_fps=A last_fps=B rss_start_kb=C rss_end_kb=D levels=L.
// TOPPLE_SOAK_FRAMES sets N (default 1000000).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "autoplayed_session.h"

namespace topple {
namespace {

std::int64_t soakFrames() {
  const char* text = std::getenv("TOPPLE_SOAK_FRAMES");
  return text ? std::atoll(text) : 1'000'000;
}

long residentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmRSS:")) return std::atol(line.c_str() + 6);
  return -1;
}

// Frames per second of wall time over `count` frames.
double runTimed(app::GameSession& session, std::int64_t count) {
  const auto start = std::chrono::steady_clock::now();
  session.runFrames(count);
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  return static_cast<double>(count) / spent.count();
}

void BM_Soak(benchmark::State& state) {
  const std::int64_t frames = soakFrames();
  const std::int64_t tenth = frames / 10;
  for (auto _ : state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("topple-soak-" + std::to_string(::getpid()));
    double firstFps = 0.0, lastFps = 0.0;
    long rssStart = 0, rssEnd = 0;
    int levels = 0;
    {
      bench::AutoplayedSession played(data);
      app::GameSession& session = *played.session;
      firstFps = runTimed(session, tenth);
      rssStart = residentKilobytes();
      session.runFrames(frames - 2 * tenth);
      lastFps = runTimed(session, tenth);
      rssEnd = residentKilobytes();
      levels = played.player->finishedLevels();
      session.quit();
    }
    std::filesystem::remove_all(data);
    state.counters["first_fps"] = firstFps;
    state.counters["last_fps"] = lastFps;
    std::printf("bench soak frames=%lld first_fps=%.0f last_fps=%.0f rss_start_kb=%ld rss_end_kb=%ld levels=%d\n",
                static_cast<long long>(frames), firstFps, lastFps, rssStart, rssEnd, levels);
    std::fflush(stdout);
  }
}
BENCHMARK(BM_Soak)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace topple
