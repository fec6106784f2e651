#pragma once

#include "platform/engine/engine_object.h"
#include "platform/engine/engine_system.h"

namespace topple {

namespace render {
class Camera;
}

// A box that hurts the shooter shakes the picture for a moment: the main camera's drawn pose
// gets a small shift and roll that die away over a few frames (render::Camera::setDrawnOffset).
// Drawn only: the camera object, which the game moves and the dump holds, and the rays and
// visibility read from it stay where the game put it. It runs on unscaled time, so the shake of
// the hit that ends a run, which freezes game time, still dies away.
class CameraShake : public EngineSystem {
 public:
  static constexpr float duration = 0.25f;      // seconds
  static constexpr float largestShift = 0.12f;  // metres, at the hit
  static constexpr float largestRoll = 1.5f;    // degrees, at the hit

  // Starts the shake over on the main camera, when the engine has this system.
  static void shakeMainCamera(Engine& engine);

  void animate(Engine& engine) override;
  void sceneCleared(Engine&) override { camera_ = {}; }

 private:
  void start(Engine& engine);
  // The camera shaken last back at the pose the game set, and nothing left to shake.
  void stop();

  Ref<render::Camera> camera_;
  double startedAt_ = 0.0;
};

}  // namespace topple
