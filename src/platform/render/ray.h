#pragma once

#include <glm/glm.hpp>

namespace topple::render {

// A half-line in world space, as a tap on the screen casts it into the scene.
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

}  // namespace topple::render
