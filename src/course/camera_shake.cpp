/*
 * Shakes the main camera's drawn picture with cosines whose strength dies away. A hit starts the
 * system, which notes the camera and the time; each animate call then works out a fresh offset
 * from the time elapsed, until stop clears the offset and lets go of the camera.
 */
#include "course/camera_shake.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"

namespace topple {
namespace {

constexpr float twoPi = 6.2831853f;

// Unrelated frequencies, so the picture jitters rather than swings; cosines, so the first frame
// of the hit already shows it.
glm::vec3 shiftAt(float t) { return {std::cos(twoPi * 23.0f * t), std::cos(twoPi * 17.0f * t + 1.1f), 0.0f}; }

float rollAt(float t) { return std::cos(twoPi * 13.0f * t + 0.6f); }

}  // namespace

void CameraShake::shakeMainCamera(Engine& engine) {
  if (auto* shake = engine.system<CameraShake>()) shake->start(engine);
}

void CameraShake::start(Engine& engine) {
  // Clears the offset on the camera shaken before, which need not be the main camera now.
  stop();
  camera_ = render::Camera::main(engine);
  startedAt_ = engine.time().unscaledTime;
}

void CameraShake::stop() {
  if (render::Camera* camera = camera_.get()) camera->setDrawnOffset(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
  camera_ = {};
}

void CameraShake::animate(Engine& engine) {
  render::Camera* camera = camera_.get();
  if (camera == nullptr) return;
  const float t = static_cast<float>(engine.time().unscaledTime - startedAt_);
  // Checked before the strength is worked out: past the end `left` is negative, and its square
  // would grow again.
  if (t >= duration) {
    stop();
    return;
  }
  const float left = 1.0f - t / duration;
  // Halfway, at 0.125 s, `left` is 0.5 and the strength 0.25, so the shift reaches at most 0.03 m
  // on each axis.
  const float strength = left * left;
  camera->setDrawnOffset(shiftAt(t) * (largestShift * strength),
                         glm::angleAxis(glm::radians(largestRoll * strength * rollAt(t)), glm::vec3(0, 0, 1)));
}

}  // namespace topple
