#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/draw2d/screen_rect.h"
#include "platform/draw2d/text_align.h"
#include "platform/render/draw_list.h"
#include "platform/render/texture_data.h"

namespace topple::ui {

class FontAtlas;

// Appends the interface's triangles to a frame's draw list, in painting order (later over
// earlier), merging neighbouring draws that share a texture into one batch. Positions are
// virtual-screen pixels, y down from the top. Canvases are painted through it, and so is
// anything the platform shows over the game (the advert overlay).
class UiPainter {
 public:
  UiPainter(std::vector<render::UiBatch>& out, const FontAtlas& font);

  // Draws that would not show (fully transparent, empty) add nothing.
  void fillRect(const ScreenRect& rect, glm::vec4 color);
  // The rectangle showing `texture` (whole, stretched; none: the colour alone), tinted by
  // `color`. Below 1, `fillFromLeft` shows only that share of it from the left edge, the texture
  // cut rather than squeezed (the health bar).
  void image(const ScreenRect& rect, const std::shared_ptr<const render::TextureData>& texture, glm::vec4 color,
             float fillFromLeft = 1.0f);
  // One or more lines ('\n'), `pixelHeight` tall each, placed by `align` inside `rect`; glyphs
  // outside the rectangle are kept (labels overflow as they do on a phone).
  void text(std::string_view text, const ScreenRect& rect, float pixelHeight, glm::vec4 color, TextAlign align);

 private:
  std::vector<render::UiVertex>& verticesFor(const std::shared_ptr<const render::TextureData>& texture);
  static void quad(std::vector<render::UiVertex>& vertices, const ScreenRect& rect, glm::vec2 uvMin, glm::vec2 uvMax,
                   glm::vec4 color);

  std::vector<render::UiBatch>& out_;
  const FontAtlas& font_;
};

}  // namespace topple::ui
