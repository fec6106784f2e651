#pragma once

#include <glm/glm.hpp>

namespace topple {

// Shots fly ten world units per second per point of the kind's speed stat.
inline constexpr float shotSpeedFactor = 10.0f;

// A tap shot's velocity: along the touch's ray, flattened onto the ground plane. The horizontal
// part is not renormalised, so a touch low on the screen (a ray pointing steeply down) gives a
// slower shot; and since the shot leaves the muzzle, not the camera, it runs parallel to the
// ray rather than along it.
inline glm::vec3 tapShotVelocity(glm::vec3 rayDirection, float speed) {
  return glm::vec3(rayDirection.x * shotSpeedFactor, 0.0f, rayDirection.z * shotSpeedFactor) * speed;
}

}  // namespace topple
