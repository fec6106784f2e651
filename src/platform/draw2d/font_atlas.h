#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/draw2d/screen_rect.h"
#include "platform/render/texture_data.h"

namespace topple::ui {

// The game's one font, below the content folder.
inline constexpr const char* gameFontFile = "fonts/DejaVuSans-Bold.ttf";

// One font baked once into a 1-channel coverage texture, large enough that labels scaled up to a
// big window stay sharp, with the metrics that lay text out at any pixel height. It holds the
// printable ASCII and Latin-1 characters; others are drawn as '?'. Texts are UTF-8.
class FontAtlas {
 public:
  // Throws std::runtime_error naming the file and what is wrong when it cannot be read (through
  // the bounded reader) or is no font the atlas can safely bake.
  explicit FontAtlas(const std::filesystem::path& fontFile);
  // The same from the font's bytes; `name` stands for the file in messages.
  FontAtlas(std::string_view fontBytes, const std::string& name);

  const std::shared_ptr<const render::TextureData>& texture() const { return texture_; }

  // For lines `pixelHeight` tall (the font's ascent to descent): how far the baseline lies below
  // a line's top, and how far apart the baselines of consecutive lines are.
  float ascent(float pixelHeight) const { return ascent_ * pixelHeight; }
  float lineSpacing(float pixelHeight) const { return lineSpacing_ * pixelHeight; }
  float lineWidth(std::string_view line, float pixelHeight) const;

  // Calls place(rect, uvMin, uvMax) for each visible glyph of one line (no '\n') whose baseline
  // starts at `pen`, in screen pixels, y down.
  template <class Place>
  void layLine(std::string_view line, glm::vec2 pen, float pixelHeight, Place&& place) const;

 private:
  // In units of the line height: offsets from the pen on the baseline, and the advance.
  struct Glyph {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    float advance = 0.0f;
  };

  // Calls visit(glyph, penX) along the line and returns the pen's final x, from 0.
  template <class Visit>
  float walkLine(std::string_view line, float pixelHeight, Visit&& visit) const;
  std::size_t glyphIndex(char32_t codepoint) const;
  float kerning(std::size_t left, std::size_t right) const;

  std::shared_ptr<const render::TextureData> texture_;
  std::vector<Glyph> glyphs_;
  std::vector<float> kerning_;  // between ASCII glyphs only, by left glyph then right
  float ascent_ = 0.0f;
  float lineSpacing_ = 1.0f;
};

// The next character of UTF-8 text at `at`, which it moves past it; a malformed byte is U+FFFD.
char32_t nextCodepoint(std::string_view text, std::size_t& at);

template <class Visit>
float FontAtlas::walkLine(std::string_view line, float pixelHeight, Visit&& visit) const {
  float penX = 0.0f;
  std::size_t previous = glyphs_.size();
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t index = glyphIndex(nextCodepoint(line, at));
    if (previous != glyphs_.size()) penX += kerning(previous, index) * pixelHeight;
    visit(glyphs_[index], penX);
    penX += glyphs_[index].advance * pixelHeight;
    previous = index;
  }
  return penX;
}

template <class Place>
void FontAtlas::layLine(std::string_view line, glm::vec2 pen, float pixelHeight, Place&& place) const {
  walkLine(line, pixelHeight, [&](const Glyph& g, float penX) {
    const glm::vec2 at{pen.x + penX, pen.y};
    if (g.max.x > g.min.x) place(ScreenRect{at + g.min * pixelHeight, at + g.max * pixelHeight}, g.uvMin, g.uvMax);
  });
}

}  // namespace topple::ui
