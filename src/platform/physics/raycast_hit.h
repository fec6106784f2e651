#pragma once

#include <glm/glm.hpp>

namespace topple {

class Collider;

// The nearest collider a ray met. The pointer is valid until the collider goes away; keep a
// Ref<Collider> to hold on to it across frames.
struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // the surface normal at the point, facing the ray's origin
  float distance = 0.0f;   // from the ray's origin to the point
  Collider* collider = nullptr;
};

}  // namespace topple
