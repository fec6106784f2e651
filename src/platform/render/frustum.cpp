#include "platform/render/frustum.h"

namespace topple::render {

Frustum::Frustum(const glm::mat4& viewProjection) {
  // Each clip-space bound -w <= x, y, z <= w is a plane in world space made of the matrix's rows.
  const glm::mat4 rows = glm::transpose(viewProjection);
  planes_ = {rows[3] + rows[0], rows[3] - rows[0],   // left, right
             rows[3] + rows[1], rows[3] - rows[1],   // bottom, top
             rows[3] + rows[2], rows[3] - rows[2]};  // near, far
}

bool Frustum::intersects(const Bounds& box) const {
  for (const glm::vec4& plane : planes_) {
    const glm::vec3 normal(plane);
    // The corner of the box furthest along the plane's normal: if even it is outside, all are.
    const glm::vec3 furthest = glm::mix(box.min, box.max, glm::greaterThanEqual(normal, glm::vec3(0.0f)));
    if (glm::dot(normal, furthest) + plane.w < 0.0f) return false;
  }
  return true;
}

}  // namespace topple::render
