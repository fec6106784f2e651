#pragma once

#include <vector>

#include "platform/engine/engine_object.h"

namespace topple {

class Engine;
class SceneObject;

// What the shooter body and the control line keep of a crash, so that a continue gives the
// player a real chance. The run ends on the first fatal hit of a physics step and later hits of
// that step find it over, so their boxes are left pressing on the shooter; the boxes the
// continue removes leave those resting on them to fall onto it. The boxes pressing are kept
// while they touch, for the continue to take out of play; after the continue, boxes that strike
// within the grace do no damage.
class CrashAftermath {
 public:
  static constexpr double graceSeconds = 1.0;  // of game time

  // A contact while the run is over; a box stays pressing until its contact ends.
  void contactBegan(SceneObject& other);
  void contactEnded(const SceneObject* other);
  // The continue: every box still pressing leaves play at once, and the grace starts.
  void clear(Engine& engine);
  bool inGrace(const Engine& engine) const;

 private:
  std::vector<Ref<SceneObject>> pressing_;
  double graceEnds_ = -1.0;
};

// Deactivates and destroys `object`: a destroyed object still collides until the end of the
// frame, a deactivated one leaves the physics world before the next step.
void removeAtOnce(Engine& engine, SceneObject& object);

// What a continue does for the shooter besides removing what its follower gathered: clears the
// aftermath of the crash on the shooter body and on the control line.
void clearCrashAftermath(Engine& engine);

}  // namespace topple
