#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace topple {
class FieldVisitor;
}

namespace topple::animation {

// One animated value of a clip: which object (a path of names below the animator's object, ""
// for the object itself), which of its properties ("image.color.a", "position.x", ...), and the
// keys, each [time in seconds, value], in time order.
struct AnimationCurve {
  std::string path;
  std::string property;
  std::vector<glm::vec2> keys;

  // Straight lines between neighbouring keys, the first and last key's value before and after
  // them. Keys out of time order give some value of the keys, never a fault; content checks
  // report them.
  float valueAt(float time) const;
  bool keysInOrder() const;

  void visitFields(FieldVisitor& v);
};

}  // namespace topple::animation
