// The game's own camera, advanced by physics steps, is drawn moving in every frame of a fast
// display.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "app/autoplayer.h"
#include "app/game_session.h"
#include "core/game_manager.h"
#include "platform/render/render_system.h"
#include "support/temp_folder.h"

namespace topple {
namespace {

TEST(DrawnCameraTest, WhileARunIsInPlayTheDrawnCameraAdvancesInEveryFrameAt120Hz) {
  const std::filesystem::path assets = std::filesystem::path(TOPPLE_SOURCE_DIR) / "assets";
  testing_support::TempFolder data;
  std::ostringstream report;
  auto player = std::make_unique<app::Autoplayer>(3, report);
  // Taken before the pointer is moved into the session: the move hands over ownership but leaves
  // the object where it is, so the reference stays valid while the session lives.
  app::Autoplayer& autoplayer = *player;
  app::GameSession session({assets, data.path(), 3, std::move(player)});
  Engine& engine = session.engine();
  autoplayer.watch(engine);
  auto& renders = *engine.system<render::RenderSystem>();

  constexpr float frame = 1.0f / 120.0f;
  auto inPlay = [] {
    const GameManager* gm = GameManager::singleton.get();
    return gm != nullptr && gm->GameStarted && !gm->GameEnded;
  };
  // Allows 2400 frames, 20 seconds of game time, for the first level to start.
  for (int i = 0; i < 120 * 20 && !inPlay(); ++i) {
    engine.runFrame(frame);
    renders.buildFrame(engine);
  }
  ASSERT_TRUE(inPlay()) << "the autoplayer starts the first level";

  float lastZ = renders.buildFrame(engine).cameraPosition.z;
  int stills = 0;
  // Covers 240 frames, two seconds at 120 Hz, and stops early if the run ends; the check of inPlay
  // after the loop then fails, so a short run cannot pass.
  for (int i = 0; i < 240 && inPlay(); ++i) {
    engine.runFrame(frame);
    const float z = renders.buildFrame(engine).cameraPosition.z;
    // Negated so that a step backwards or a NaN counts as a still too.
    if (!(z > lastZ)) ++stills;
    lastZ = z;
  }
  EXPECT_TRUE(inPlay()) << "two seconds of play";
  EXPECT_EQ(stills, 0) << "frames in which the drawn camera stood still";
}

}  // namespace
}  // namespace topple
