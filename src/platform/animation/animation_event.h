#pragma once

#include <string>

#include "platform/engine/binding_argument.h"

namespace topple {
class FieldVisitor;
}

namespace topple::animation {

// A call placed on a clip's timeline: at `time` (seconds into the clip) the operation named is
// called on the first component of type `component` on the animator's own object, as a button
// binding calls it (same argument record, same silence when it cannot run).
struct AnimationEvent {
  float time = 0.0f;
  std::string component;
  std::string operation;
  BindingArgument argument;

  void visitFields(FieldVisitor& v);
};

}  // namespace topple::animation
