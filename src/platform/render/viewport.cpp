/*
 * Fits the virtual screen into a pixel rectangle with one uniform scale.
 */
#include "platform/render/viewport.h"

#include <algorithm>

#include "platform/render/virtual_screen.h"

namespace topple::render {

Viewport fitVirtualScreen(glm::ivec2 pixelSize) {
  Viewport v;
  v.virtualSize = {virtualScreenWidth, virtualScreenWidth / screenAspectFor(pixelSize)};
  // The smaller ratio keeps both sides inside: 1000 by 1000 pixels show 720 by 960 at scale
  // 1.0417, a 750 by 1000 rectangle starting at x 125.
  const float scale =
      std::min(static_cast<float>(pixelSize.x) / v.virtualSize.x, static_cast<float>(pixelSize.y) / v.virtualSize.y);
  v.size = glm::max(glm::ivec2(1), glm::ivec2(glm::round(v.virtualSize * scale)));
  v.origin = (pixelSize - v.size) / 2;
  return v;
}

glm::vec2 Viewport::toVirtual(glm::vec2 windowPixel) const {
  return (windowPixel - glm::vec2(origin)) * virtualSize / glm::vec2(size);
}

glm::ivec2 Viewport::glViewportOrigin(glm::ivec2 pixelSize) const {
  return {origin.x, pixelSize.y - origin.y - size.y};
}

}  // namespace topple::render
