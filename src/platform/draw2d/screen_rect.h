#pragma once

#include <glm/glm.hpp>

namespace topple::ui {

// An axis-aligned rectangle in screen pixels, x to the right and y down from the top edge: the
// convention input reports touches in.
struct ScreenRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  // Half-open, so a point on the edge shared by two neighbours belongs to only one of them.
  bool contains(glm::vec2 point) const {
    return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
  }
  glm::vec2 size() const { return max - min; }
  glm::vec2 centre() const { return (min + max) * 0.5f; }
};

}  // namespace topple::ui
