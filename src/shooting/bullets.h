#pragma once

#include "platform/engine/component.h"

namespace topple {

// On every bullet body. Removes a bullet half a second after it has slowed below shooting speed,
// and an off-screen object under a narrow rule that spares fired bullets (no parent), the parked
// template (at the parking point) and the aiming rig's markers (children of "temp_aim").
class Bullets : public Component {
 public:
  // Slower than this a bullet no longer knocks boxes over and only clutters the course.
  static constexpr float slowSpeed = 10.0f;
  static constexpr float slowLifetime = 0.5f;

  // Length of the body's velocity, measured each frame.
  float speed = 0.0f;

  Bullets() = default;
  // A clone starts with no removal pending, whatever its original had scheduled.
  Bullets(const Bullets& other) : Component(other), speed(other.speed) {}

  void visitFields(FieldVisitor& v) override;
  void onLateFrame() override;
  void onBecameInvisible() override;

 private:
  bool isParkedOrOwned() const;

  // Destroying again would not postpone the first removal; this keeps the engine's queue short.
  bool removalScheduled_ = false;
};

}  // namespace topple
