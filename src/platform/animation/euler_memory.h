#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/engine_object.h"

namespace topple {
class SceneObject;
}

namespace topple::animation {

// The local Euler angles an animator last wrote to each object. Animating one angle must keep
// the other two as they were written: decomposing the rotation again may give another triple
// for the same rotation (x past 90 degrees comes back as 180 - x with y and z turned by 180),
// and setting one angle of that triple would give a different rotation.
class EulerMemory {
 public:
  // The angles last written, while the object's rotation is still the one they made; otherwise
  // (never written, or turned by someone else since) its rotation decomposed.
  glm::vec3 anglesOf(const SceneObject& object) const;
  void write(SceneObject& object, glm::vec3 angles);

 private:
  struct Entry {
    Ref<SceneObject> object;
    glm::vec3 angles;
  };

  std::vector<Entry> entries_;
};

}  // namespace topple::animation
