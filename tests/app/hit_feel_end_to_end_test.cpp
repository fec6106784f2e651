// The hit feel is drawing only: a run of the real game that takes damage, strikes crates and
// has boxes counted plays the same, frame for frame, with it and without it.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplayer.h"
#include "app/game_session.h"
#include "app/headless_run.h"
#include "core/game_manager.h"
#include "core/scene_contract.h"
#include "course/catch_popups.h"
#include "platform/engine/scene_dump.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/save/date_time.h"
#include "platform/ui/text.h"
#include "support/temp_folder.h"

namespace topple {
namespace {

// Frames in which each effect showed.
struct Shown {
  int shakes = 0;
  int flashes = 0;
  int popups = 0;
  int pulses = 0;
};

struct PlayedRun {
  std::vector<nlohmann::json> dumps;  // every second of the run
  Shown shown;
};

bool anyCrateFlashes(const Engine& engine) {
  const SceneObject* boxes = contract::activeLevelBoxes(engine);
  if (boxes == nullptr) return false;
  for (const SceneObject* box : boxes->children())
    if (const auto* r = box->getComponent<render::MeshRenderer>(); r != nullptr && r->drawnScale() != 1.0f) return true;
  return false;
}

void countShown(Engine& engine, Shown& shown) {
  if (const render::Camera* camera = render::Camera::main(engine); camera && camera->drawnOffset() != glm::mat4(1.0f))
    ++shown.shakes;
  if (anyCrateFlashes(engine)) ++shown.flashes;
  if (const auto* popups = engine.system<CatchPopups>(); popups && !popups->shown(engine).empty()) ++shown.popups;
  if (const GameManager* gm = GameManager::singleton.get(); gm && gm->coin_text)
    if (gm->coin_text.get()->getComponent<ui::Text>()->drawnScale() != 1.0f) ++shown.pulses;
}

// The autoplayer that never asks for a video plays the first levels: it shoots crates off and
// lets some reach the shooter. The local time starts at the same moment in every run and moves
// with the frames, as `topple run` has it, so the timed rewards count down alike.
PlayedRun play(bool hitFeel, int seconds) {
  double played = 0.0;
  const app::FrameLocalClock clock(played, save::parseDateTime("2026-12-23T07:54:00"));
  testing_support::TempFolder data;
  std::ostringstream report;
  auto player = std::make_unique<app::Autoplayer>(5, report, app::Autoplayer::Videos::Never);
  app::Autoplayer& autoplayer = *player;
  app::SessionOptions options{std::filesystem::path(TOPPLE_SOURCE_DIR) / "assets", data.path(), 5, std::move(player)};
  options.hitFeel = hitFeel;
  app::GameSession session(std::move(options));
  Engine& engine = session.engine();
  autoplayer.watch(engine);
  PlayedRun run;
  for (int second = 0; second < seconds; ++second) {
    for (int frame = 0; frame < 60; ++frame) {
      engine.runFrame(app::GameSession::frameTime);
      played += app::GameSession::frameTime;
      countShown(engine, run.shown);
    }
    run.dumps.push_back(dumpScene(engine));
  }
  return run;
}

TEST(HitFeelEndToEndTest, TheDumpsOfARunAreTheSameWithAndWithoutTheHitFeel) {
  constexpr int seconds = 300;
  const PlayedRun with = play(true, seconds);
  const PlayedRun without = play(false, seconds);
  EXPECT_GT(with.shown.shakes, 0) << "the run takes damage";
  EXPECT_GT(with.shown.flashes, 0) << "bullets strike crates";
  EXPECT_GT(with.shown.popups, 0) << "boxes are counted";
  EXPECT_GT(with.shown.pulses, 0);
  EXPECT_EQ(without.shown.shakes + without.shown.flashes + without.shown.popups + without.shown.pulses, 0);
  ASSERT_EQ(with.dumps.size(), without.dumps.size());
  for (std::size_t i = 0; i < with.dumps.size(); ++i)
    ASSERT_TRUE(with.dumps[i] == without.dumps[i]) << "the scenes part at second " << i + 1 << ": "
                                                   << nlohmann::json::diff(without.dumps[i], with.dumps[i]).dump();
}

}  // namespace
}  // namespace topple
