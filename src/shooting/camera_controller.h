#pragma once

#include "platform/engine/component.h"

namespace topple {

// On the camera: advances it along world +Z while a level is in play. It moves per physics
// step, so a time scale of 0 (a crash, the tap-to-start screen) holds it where it is.
class CameraController : public Component {
 public:
  // World units per second of game time.
  static constexpr float advanceSpeed = 2.0f;

  void onPhysicsStep() override;
};

}  // namespace topple
