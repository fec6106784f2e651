#pragma once

#include <cstdint>

namespace topple {

// The engine's clocks. Per-frame work reads deltaTime (game time, scaled), per-step work the
// physics step length, and countdowns that must run while play is frozen unscaledDeltaTime.
// While play is suspended (Engine::suspendPlay) the game's clocks stand still: only frameCount,
// realDeltaTime and suspendedTime move on.
struct Time {
  // A frame longer than this (a stall, a debugger) is counted as this long, so the physics
  // loop never has to catch up on more than a third of a second.
  static constexpr float maximumDeltaTime = 1.0f / 3.0f;

  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;  // the physics step length
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  // The frame's length as the caller ran it, also in a suspended frame: the clock of what runs
  // beside the game, such as the advert network.
  float realDeltaTime = 0.0f;
  double time = 0.0;  // game time since the engine started
  double unscaledTime = 0.0;
  // Real seconds of the frames that ran suspended, since the engine started: what the game's
  // clocks missed, for waits measured in local time.
  double suspendedTime = 0.0;
  std::int64_t frameCount = 0;
};

}  // namespace topple
