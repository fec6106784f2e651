#pragma once

#include <string>
#include <vector>

#include "platform/animation/animation_curve.h"
#include "platform/animation/animation_event.h"

namespace topple {
class FieldVisitor;
}

namespace topple::animation {

// A named stretch of animation: curves sampled from 0 to `duration` seconds, events fired on the
// way. `trigger` is the name Animator::setTrigger starts it by (empty: only by play). A looping
// clip starts over at its end; one that does not loop stops there, holding its last values.
struct AnimationClip {
  std::string name;
  std::string trigger;
  float duration = 0.0f;
  bool loop = false;
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEvent> events;

  void visitFields(FieldVisitor& v);
};

}  // namespace topple::animation
