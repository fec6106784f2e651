// The player's quality setting reaches the renderer: the shadow map a drawn frame uses.
#include <gtest/gtest.h>

#include <stdlib.h>

#include "app/window_run.h"
#include "core/settings.h"
#include "platform/render/gl_backend.h"
#include "support/temp_folder.h"

namespace topple {
namespace {

// Draws one real frame before asking for the shadow map's side, so the answer is what the renderer
// used. With `asked` empty, the choice falls to the settings saved in `dataDir`.
int shadowMapSideOfAFrame(const std::filesystem::path& dataDir, std::optional<render::RenderQuality> asked) {
  app::WindowRunOptions options;
  options.session.assetsDir = std::filesystem::path(TOPPLE_SOURCE_DIR) / "assets";
  options.session.dataDir = dataDir;
  options.window.offscreen = true;
  options.window.size = {360, 640};
  options.quality = asked;
  app::WindowRun run(std::move(options));
  run.runFrame(app::GameSession::frameTime);
  return run.backend().shadowMapSide();
}

TEST(RenderQualitySetting, TheSettingsQualitySizesTheShadowMapUnlessTheRunAsksOtherwise) {
  // SDL reads this when its video starts, so it has to be set before the first window.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  testing_support::TempFolder fresh, low;
  // Without this saved file the low folder would be just another first run, so a failed save ends
  // the test.
  ASSERT_TRUE(saveSettings(low.path(), Settings{.sound = true, .music = true, .quality = 0}));
  EXPECT_EQ(shadowMapSideOfAFrame(fresh.path(), std::nullopt), 1024) << "high on a first run";
  EXPECT_EQ(shadowMapSideOfAFrame(low.path(), std::nullopt), 512);
  EXPECT_EQ(shadowMapSideOfAFrame(low.path(), render::RenderQuality::High), 1024);
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace topple
