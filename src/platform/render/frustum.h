#pragma once

#include <array>
#include <glm/glm.hpp>

#include "platform/mesh/mesh.h"

namespace topple::render {

// The volume a camera sees, as six planes facing inwards.
class Frustum {
 public:
  // The planes of the volume that a view-projection matrix maps into clip space with depth from
  // -w to w (the OpenGL convention).
  explicit Frustum(const glm::mat4& viewProjection);

  // False only when the box lies wholly behind one of the planes. A box just off a corner of the
  // volume may count as inside: visibility errs towards keeping objects alive.
  bool intersects(const Bounds& box) const;

 private:
  std::array<glm::vec4, 6> planes_;  // xyz: normal, w: offset; inside where dot(n, p) + w >= 0
};

}  // namespace topple::render
