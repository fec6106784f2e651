// What the real game costs the GPU in calls: the stage played by the autoplayer, drawn offscreen.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <sstream>

#include "app/autoplayer.h"
#include "app/window_run.h"
#include "platform/render/gl_backend.h"
#include "support/temp_folder.h"

namespace topple {
namespace {

TEST(StageDrawCalls, NoFrameOfThePlayedStageTakesMoreThanSixteenDrawCalls) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  testing_support::TempFolder data;
  std::ostringstream report;
  app::WindowRunOptions options;
  options.session.assetsDir = std::filesystem::path(TOPPLE_SOURCE_DIR) / "assets";
  options.session.dataDir = data.path();
  options.session.seed = 3;
  auto player = std::make_unique<app::Autoplayer>(3, report);
  app::Autoplayer* autoplayer = player.get();
  options.session.input = std::move(player);
  options.window.offscreen = true;
  options.window.size = {360, 640};
  int most = 0;
  int framesAfterTheLevel = 30;
  render::PerPass<int> mostPerPass{};
  {
    app::WindowRun run(std::move(options));
    autoplayer->watch(run.engine());
    // The pre-level screen, the shots, the falling boxes' particles and the level's end, with its
    // banner a moment.
    for (int frame = 0; frame < 900 && framesAfterTheLevel > 0; ++frame) {
      if (report.str().find("level stage=0 level=0") != std::string::npos) --framesAfterTheLevel;
      run.runFrame(app::GameSession::frameTime);
      most = std::max(most, run.lastDrawCalls());
      for (std::size_t pass = 0; pass < render::renderPassCount; ++pass)
        mostPerPass[pass] = std::max(mostPerPass[pass], run.backend().lastPassDrawCalls()[pass]);
    }
  }
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_LE(most, 16);
  // Every kind of draw was in those frames: the count is of the whole game's frame.
  for (std::size_t pass = 0; pass < render::renderPassCount - 1; ++pass)
    EXPECT_GT(mostPerPass[pass], 0) << render::renderPassNames[pass];
  EXPECT_EQ(framesAfterTheLevel, 0) << "the first level was finished: " << report.str();
}

}  // namespace
}  // namespace topple
