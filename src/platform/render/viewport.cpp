#include "platform/render/viewport.h"

#include <algorithm>

#include "platform/render/virtual_screen.h"

namespace topple::render {

Viewport fitVirtualScreen(glm::ivec2 pixelSize) {
  const float scale = std::min(static_cast<float>(pixelSize.x) / render::virtualScreenWidth,
                               static_cast<float>(pixelSize.y) / render::virtualScreenHeight);
  Viewport v;
  v.size = glm::max(glm::ivec2(1),
                    glm::ivec2(glm::round(glm::vec2(render::virtualScreenWidth, render::virtualScreenHeight) * scale)));
  v.origin = (pixelSize - v.size) / 2;
  return v;
}

glm::vec2 Viewport::toVirtual(glm::vec2 windowPixel) const {
  return (windowPixel - glm::vec2(origin)) * glm::vec2(render::virtualScreenWidth, render::virtualScreenHeight) /
         glm::vec2(size);
}

glm::ivec2 Viewport::glViewportOrigin(glm::ivec2 pixelSize) const {
  return {origin.x, pixelSize.y - origin.y - size.y};
}

}  // namespace topple::render
