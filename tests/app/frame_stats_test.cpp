/*
 * Checks the statistics line of a running game from three sides: its wording for given figures,
 * the gathering of frames into one-second figures, and the lines a real windowed run prints. Frame
 * times and pass timings go into FrameStats, which returns figures only when a second is complete,
 * and statsLine turns such figures into text. The last test drives the whole path with a made-up
 * clock, so its rates do not depend on the machine.
 */
#include "app/frame_stats.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <regex>
#include <sstream>

#include "app/window_run.h"
#include "support/temp_folder.h"

namespace topple::app {
namespace {

TEST(StatsLine, GivesTheFiguresAndEachPassOrSaysWhyTheGpuIsNotTimed) {
  // The passes add up to 5.875, printed as 5.88. The frame rate keeps one decimal and the times
  // two, so 59.94 becomes 59.9.
  FrameFigures figures{59.94, 16.683, 14, true, render::PerPass<double>{1.5, 0.25, 3.25, 0.0, 0.5, 0.375}};
  EXPECT_EQ(statsLine(figures),
            "stats fps=59.9 frame_ms=16.68 draw_calls=14 gpu_ms=5.88 shadow=1.50 sky=0.25 meshes=3.25 particles=0.00 "
            "interface=0.50 resolve=0.38");
  // Timing is still supported here but no result has arrived, which reads as pending; only
  // clearing gpuTimed below turns it into unavailable.
  figures.gpuMs.reset();
  EXPECT_EQ(statsLine(figures), "stats fps=59.9 frame_ms=16.68 draw_calls=14 gpu_ms=pending");
  figures.gpuTimed = false;
  EXPECT_EQ(statsLine(figures), "stats fps=59.9 frame_ms=16.68 draw_calls=14 gpu_ms=unavailable (no timer queries)");
}

TEST(FrameStats, GathersASecondOfFramesThenStartsAgain) {
  FrameStats stats(true);
  const render::PerPass<double> light{1, 0, 2, 0, 1, 0}, heavy{3, 0, 4, 0, 1, 0};
  // These 39 frames of 25 ms reach 0.975 s, so none may give figures; the fortieth completes the
  // second. Frame 7 alone issues 15 draw calls, to tell a maximum from an average or a last value.
  for (int frame = 0; frame < 39; ++frame)
    EXPECT_FALSE(stats.add(0.025, 0.02, frame == 7 ? 15 : 9, frame < 2 ? std::nullopt : std::optional(light)));
  const auto second = stats.add(0.025, 0.02, 9, heavy);
  ASSERT_TRUE(second);
  EXPECT_DOUBLE_EQ(second->fps, 40.0);
  EXPECT_DOUBLE_EQ(second->frameMs, 20.0) << "the frames' own work";
  EXPECT_EQ(second->drawCalls, 15) << "the most any frame issued";
  ASSERT_TRUE(second->gpuMs);
  // 37 light frames and a heavy one came back; the first two had no timings yet.
  EXPECT_DOUBLE_EQ((*second->gpuMs)[0], (37 * 1.0 + 3.0) / 38);
  EXPECT_DOUBLE_EQ((*second->gpuMs)[2], (37 * 2.0 + 4.0) / 38);
  // Two frames of half a second fill the next period. Its 3 draw calls and absent timings show
  // that nothing is carried over from the first.
  EXPECT_FALSE(stats.add(0.5, 0.01, 3, std::nullopt)) << "a new second";
  const auto next = stats.add(0.5, 0.01, 3, std::nullopt);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->drawCalls, 3);
  EXPECT_FALSE(next->gpuMs) << "no timings came back in this second";
}

TEST(PlayStats, AWindowedGamePrintsALineASecondWithTheGpusPasses) {
  // Set before the run is created, because SDL reads the variable when its video starts.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  testing_support::TempFolder data;
  std::ostringstream stats;
  WindowRunOptions options;
  options.session.assetsDir = std::filesystem::path(TOPPLE_SOURCE_DIR) / "assets";
  options.session.dataDir = data.path();
  options.window.offscreen = true;
  options.window.size = {360, 640};
  options.stats = &stats;
  {
    WindowRun run(std::move(options));
    // Each look at the clock moves it 10 ms: a frame starts 20 ms after the one before and takes
    // 10 ms itself.
    double now = 0.0;
    // At 20 ms a frame, 110 frames last about 2.2 s: two full seconds are printed and the
    // unfinished third is not.
    run.play(110, [&now] { return now += 0.01; });
  }
  unsetenv("SDL_VIDEODRIVER");
  const std::string line =
      "stats fps=50\\.[0-9] frame_ms=10\\.00 draw_calls=[0-9]+ gpu_ms=[0-9.]+ shadow=[0-9.]+ "
      "sky=[0-9.]+ meshes=[0-9.]+ particles=[0-9.]+ interface=[0-9.]+ resolve=[0-9.]+\n";
  // The match covers the whole output, so a missing or an extra line fails as well as a wrong
  // figure.
  EXPECT_TRUE(std::regex_match(stats.str(), std::regex(line + line))) << stats.str();
}

}  // namespace
}  // namespace topple::app
