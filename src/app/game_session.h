#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/audio/sound_bank.h"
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
  // Sound goes to the sound card (a window's play; a failure to open one is silence) and to this
  // WAV file (run --audio-out) when given; a headless run never looks for a sound card.
  bool soundDevice = false;
  std::optional<std::filesystem::path> soundRecording{};
};

// The game, set up on the real content: content checked, platform systems added, the first
// scene of the build list opened. Throws ContentError when the content is not sound,
// ads::AdSettingsError when the advertising settings are not, and std::runtime_error when the
// data folder cannot be made, the interface's font cannot be read or a sound file is bad
// (audio::SoundFileError, naming it).
class GameSession {
 public:
  explicit GameSession(SessionOptions options);

  Engine& engine() { return *engine_; }
  // Runs frames on the virtual clock (frameTime each).
  void runFrames(std::int64_t count);
  // The app's quit moment (the save files sync), then the sound recording is written out; throws
  // std::runtime_error naming the recording when it cannot be.
  void quit();

  // The frame time step of the virtual clock that headless runs and scripted window runs use.
  static constexpr float frameTime = 1.0f / 60.0f;

 private:
  void addSound(audio::SoundBank sounds, const SessionOptions& options);

  std::unique_ptr<Engine> engine_;
};

}  // namespace topple::app
