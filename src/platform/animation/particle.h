#pragma once

#include <glm/glm.hpp>

namespace topple::animation {

// One live particle of an emitter, in world space.
struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float remainingLifetime = 0.0f;  // seconds; the particle is gone when this reaches 0
};

}  // namespace topple::animation
