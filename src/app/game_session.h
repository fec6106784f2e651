#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/input/input_source.h"

namespace topple::app {

struct SessionOptions {
  std::filesystem::path assetsDir;
  std::filesystem::path dataDir;
  std::uint64_t seed = 1;
  // Where touches come from; none means no touches at all.
  std::unique_ptr<input::InputSource> input;
  // The adverts take the screen (a window, or the replay of a window session): the advert overlay
  // shows them, takes the touches meanwhile and lets the player close them (docs/ads.md).
  bool advertsOnScreen = false;
  // The drawn-only hit feel: the camera shake on damage, the flash of a struck crate, the "+1"
  // of a landing, the counters' pulse. Off, none of their systems is added, and the game plays
  // the same (the tests compare the dumps).
  bool hitFeel = true;
};

// The game, set up on the real content: content checked, platform systems added, the first
// scene of the build list opened. Throws ContentError when the content is not sound,
// ads::AdSettingsError when the advertising settings are not, and std::runtime_error when the
// data folder cannot be made or the interface's font cannot be read.
class GameSession {
 public:
  explicit GameSession(SessionOptions options);

  Engine& engine() { return *engine_; }
  // Runs frames on the virtual clock (frameTime each).
  void runFrames(std::int64_t count);
  // The app's quit moment (the save files sync).
  void quit() { engine_->quit(); }

  // The frame time step of the virtual clock that headless runs and scripted window runs use.
  static constexpr float frameTime = 1.0f / 60.0f;

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace topple::app
