#pragma once

#include <glm/glm.hpp>

#include "platform/render/draw_list.h"
#include "platform/render/texture_data.h"

namespace topple::render {

// How a frame is drawn: one implementation per file (GL 3.3 core / GLES 3.0, or nothing).
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  // Draws the frame into the current framebuffer of `pixelSize`: the virtual screen of the shape
  // the framebuffer shows (screenForWindow), 3D view and interface alike, goes into the largest
  // centred viewport of that shape (fitVirtualScreen), any bars either side cleared to black.
  virtual void drawFrame(const FrameDrawList& frame, glm::ivec2 pixelSize) = 0;
  // The last drawn frame's pixels, RGBA, rows from the top.
  virtual TextureData readPixels() = 0;
  // Draw calls the last frame issued, shadow pass included.
  virtual int lastDrawCalls() const = 0;
};

}  // namespace topple::render
