#pragma once

#include <glm/glm.hpp>

namespace topple::render {

// Where the virtual screen lies in a window or framebuffer of some pixel size: the largest
// centred rectangle of the shape the window shows (screenAspectFor). Window pixels here have y
// down from the top, as SDL reports them; GL's viewport origin is bottom-left (glViewportOrigin).
struct Viewport {
  glm::ivec2 origin{0};  // top-left corner, pixels from the window's top-left
  glm::ivec2 size{0};
  glm::vec2 virtualSize{0.0f};  // the virtual screen it shows: 720 wide, as tall as its shape

  // A window pixel as a virtual-screen point (may lie outside the virtual screen on the bars).
  glm::vec2 toVirtual(glm::vec2 windowPixel) const;
  // The lower-left origin GL's glViewport takes, for a framebuffer of `pixelSize`.
  glm::ivec2 glViewportOrigin(glm::ivec2 pixelSize) const;
};

Viewport fitVirtualScreen(glm::ivec2 pixelSize);

}  // namespace topple::render
