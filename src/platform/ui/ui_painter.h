#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/draw_list.h"
#include "platform/render/texture_data.h"
#include "platform/ui/screen_rect.h"

namespace topple::ui {

class FontAtlas;

// Where a text sits in its rectangle.
enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Appends the interface's triangles to a frame's draw list, in painting order (later over
// earlier), merging neighbouring draws that share a texture into one batch. Positions are
// virtual-screen pixels, y down from the top. Canvases are painted through it, and so is
// anything the platform shows over the game (the advert overlay).
class UiPainter {
 public:
  UiPainter(std::vector<render::UiBatch>& out, const FontAtlas& font);

  void fillRect(const ScreenRect& rect, glm::vec4 color);
  // The rectangle showing `texture` (whole, stretched), tinted by `color`.
  void image(const ScreenRect& rect, const std::shared_ptr<const render::TextureData>& texture, glm::vec4 color);
  // One or more lines ('\n'), `pixelHeight` tall each, placed by `align` inside `rect`; glyphs
  // outside the rectangle are kept (labels overflow as they do on a phone).
  void text(std::string_view text, const ScreenRect& rect, float pixelHeight, glm::vec4 color, TextAlign align);

 private:
  std::vector<render::UiVertex>& verticesFor(const std::shared_ptr<const render::TextureData>& texture);

  std::vector<render::UiBatch>& out_;
  const FontAtlas& font_;
};

}  // namespace topple::ui
