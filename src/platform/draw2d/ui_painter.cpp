/*
 * Turns rectangles, images and text into quads at the end of the draw list. Each call gets its
 * vertex list from verticesFor, which opens a new batch when the texture changes, and appends to
 * it through quad.
 */
#include "platform/draw2d/ui_painter.h"

#include <algorithm>

#include "platform/draw2d/font_atlas.h"

namespace topple::ui {

UiPainter::UiPainter(std::vector<render::UiBatch>& out, const FontAtlas& font) : out_(out), font_(font) {}

void UiPainter::fillRect(const ScreenRect& rect, glm::vec4 color) { image(rect, nullptr, color); }

void UiPainter::image(const ScreenRect& rect, const std::shared_ptr<const render::TextureData>& texture,
                      glm::vec4 color, float fillFromLeft) {
  const float fill = std::clamp(fillFromLeft, 0.0f, 1.0f);
  if (color.a <= 0.0f || fill <= 0.0f) return;
  ScreenRect shown = rect;
  // Position and coordinate are cut by the same share: a 200-wide rectangle at x = 10 filled to
  // 0.25 ends at x = 60 and shows u from 0 to 0.25.
  shown.max.x = rect.min.x + rect.size().x * fill;
  quad(verticesFor(texture), shown, {0.0f, 0.0f}, {fill, 1.0f}, color);
}

void UiPainter::text(std::string_view text, const ScreenRect& rect, float pixelHeight, glm::vec4 color,
                     TextAlign align) {
  if (color.a <= 0.0f || pixelHeight <= 0.0f || text.empty()) return;
  const float spacing = font_.lineSpacing(pixelHeight);
  const auto breaks = static_cast<float>(std::count(text.begin(), text.end(), '\n'));
  // Three lines of height 20 with spacing 24 make 20 + 2 * 24 = 68; in the middle of a 100-high
  // rectangle the block starts 16 down.
  const float blockHeight = pixelHeight + breaks * spacing;
  float baseline = rect.min.y + (rect.size().y - blockHeight) * verticalPlace(align) + font_.ascent(pixelHeight);
  // The reference holds for the whole loop because nothing in it adds a batch to out_.
  std::vector<render::UiVertex>& vertices = verticesFor(font_.texture());
  // The <= lets a text ending in a line break finish with an empty line, matching the breaks
  // counted above; start then passes the size and the loop ends.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    // Each line is placed by its own width. A line wider than the rectangle gives a negative
    // remainder, so a centred one overflows equally on both sides.
    const float x = rect.min.x + (rect.size().x - font_.lineWidth(line, pixelHeight)) * horizontalPlace(align);
    font_.layLine(line, {x, baseline}, pixelHeight, [&](const ScreenRect& glyph, glm::vec2 uvMin, glm::vec2 uvMax) {
      quad(vertices, glyph, uvMin, uvMax, color);
    });
    baseline += spacing;
    start = end + 1;
  }
}

std::vector<render::UiVertex>& UiPainter::verticesFor(const std::shared_ptr<const render::TextureData>& texture) {
  // Only the last batch is considered, which keeps the painting order. The returned reference is
  // good until the next batch is added.
  if (out_.empty() || out_.back().texture != texture) out_.push_back({texture, {}});
  return out_.back().vertices;
}

void UiPainter::quad(std::vector<render::UiVertex>& vertices, const ScreenRect& rect, glm::vec2 uvMin, glm::vec2 uvMax,
                     glm::vec4 color) {
  const render::UiVertex topLeft{rect.min, uvMin, color};
  const render::UiVertex topRight{{rect.max.x, rect.min.y}, {uvMax.x, uvMin.y}, color};
  const render::UiVertex bottomLeft{{rect.min.x, rect.max.y}, {uvMin.x, uvMax.y}, color};
  const render::UiVertex bottomRight{rect.max, uvMax, color};
  // Two triangles sharing the diagonal from top left to bottom right, both wound the same way.
  vertices.insert(vertices.end(), {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft});
}

}  // namespace topple::ui
