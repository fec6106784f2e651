#include "platform/draw2d/font_atlas.h"

#include <stdexcept>

#include <stb_truetype.h>

#include "platform/base/bounded_file.h"
#include "platform/draw2d/font_tables.h"

namespace topple::ui {
namespace {

// Glyphs are baked this tall. Labels are 36 to 56 virtual pixels, which a 1080-pixel-wide window
// shows 54 to 84 pixels tall: drawn near or below the baked size, they stay sharp.
constexpr float bakedHeight = 72.0f;
constexpr int atlasSize = 1024;

struct CharacterRange {
  char32_t first;
  int count;
};
// Printable ASCII, then printable Latin-1. The glyph index runs through them in this order.
constexpr std::array<CharacterRange, 2> ranges = {{{U' ', 95}, {U'\u00a0', 96}}};
constexpr std::size_t asciiGlyphs = 95;

std::runtime_error fontError(const std::string& name, const std::string& problem) {
  return std::runtime_error("font file '" + name + "': " + problem);
}

std::string readFont(const std::filesystem::path& file) {
  FileRead read = readBoundedFile(file);
  if (read.outcome != FileRead::Outcome::Read) throw fontError(file.string(), "cannot be read: " + read.problem);
  return std::move(read.bytes);
}

// The characters the atlas bakes, and the ASCII ones among them, which it kerns.
FontUse atlasUse() {
  FontUse use;
  for (const CharacterRange& range : ranges)
    for (int i = 0; i < range.count; ++i) use.drawn.push_back(range.first + static_cast<char32_t>(i));
  use.kerned.assign(use.drawn.begin(), use.drawn.begin() + asciiGlyphs);
  return use;
}

}  // namespace

char32_t nextCodepoint(std::string_view text, std::size_t& at) {
  constexpr char32_t malformed = U'\ufffd';
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  int more = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : -1;
  if (more < 0 || lead >= 0xf8) return malformed;
  char32_t c = lead & (0x3f >> more);
  for (; more > 0; --more) {
    if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xc0) != 0x80) return malformed;
    c = (c << 6) | (static_cast<unsigned char>(text[at++]) & 0x3f);
  }
  return c;
}

FontAtlas::FontAtlas(const std::filesystem::path& fontFile) : FontAtlas(readFont(fontFile), fontFile.string()) {}

FontAtlas::FontAtlas(std::string_view fontBytes, const std::string& name) {
  // stb_truetype trusts every offset of its input: it sees only a font whose reads all stay inside.
  if (auto problem = fontTablesProblem(fontBytes, atlasUse())) throw fontError(name, *problem);
  const auto* font = reinterpret_cast<const unsigned char*>(fontBytes.data());
  stbtt_fontinfo info;
  if (stbtt_InitFont(&info, font, 0) == 0) throw fontError(name, "not a TrueType font");

  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  const float height = static_cast<float>(ascent - descent);
  ascent_ = static_cast<float>(ascent) / height;
  lineSpacing_ = static_cast<float>(ascent - descent + lineGap) / height;

  auto texture = std::make_shared<render::TextureData>();
  texture->width = texture->height = atlasSize;
  texture->channels = 1;
  texture->pixels.assign(static_cast<std::size_t>(atlasSize) * atlasSize, 0);
  texture->stamp = render::newTextureStamp();

  std::vector<stbtt_packedchar> packed(asciiGlyphs + 96);
  std::array<stbtt_pack_range, ranges.size()> packRanges{};
  for (std::size_t r = 0, first = 0; r < ranges.size(); first += static_cast<std::size_t>(ranges[r].count), ++r)
    packRanges[r] = {bakedHeight, static_cast<int>(ranges[r].first), nullptr, ranges[r].count, &packed[first], 0, 0};
  stbtt_pack_context pack;
  // One pixel of padding keeps neighbours out of a glyph's edge when it is drawn filtered.
  if (stbtt_PackBegin(&pack, texture->pixels.data(), atlasSize, atlasSize, 0, 1, nullptr) == 0)
    throw fontError(name, "cannot start its atlas");
  const int allPacked = stbtt_PackFontRanges(&pack, font, 0, packRanges.data(), static_cast<int>(packRanges.size()));
  stbtt_PackEnd(&pack);
  if (allPacked == 0) throw fontError(name, "does not fit its atlas");

  const float toLine = 1.0f / bakedHeight;
  const float toUv = 1.0f / atlasSize;
  for (const stbtt_packedchar& c : packed)
    glyphs_.push_back({glm::vec2(c.xoff, c.yoff) * toLine, glm::vec2(c.xoff2, c.yoff2) * toLine,
                       glm::vec2(c.x0, c.y0) * toUv, glm::vec2(c.x1, c.y1) * toUv, c.xadvance * toLine});

  const float kernScale = stbtt_ScaleForPixelHeight(&info, bakedHeight) * toLine;
  kerning_.resize(asciiGlyphs * asciiGlyphs);
  for (std::size_t left = 0; left < asciiGlyphs; ++left)
    for (std::size_t right = 0; right < asciiGlyphs; ++right)
      kerning_[left * asciiGlyphs + right] =
          static_cast<float>(
              stbtt_GetCodepointKernAdvance(&info, static_cast<int>(U' ' + left), static_cast<int>(U' ' + right))) *
          kernScale;
  texture_ = std::move(texture);
}

std::size_t FontAtlas::glyphIndex(char32_t codepoint) const {
  std::size_t first = 0;
  for (const CharacterRange& range : ranges) {
    if (codepoint >= range.first && codepoint < range.first + static_cast<char32_t>(range.count))
      return first + (codepoint - range.first);
    first += static_cast<std::size_t>(range.count);
  }
  return static_cast<std::size_t>(U'?' - U' ');
}

float FontAtlas::kerning(std::size_t left, std::size_t right) const {
  return left < asciiGlyphs && right < asciiGlyphs ? kerning_[left * asciiGlyphs + right] : 0.0f;
}

float FontAtlas::lineWidth(std::string_view line, float pixelHeight) const {
  // The pen's advance, not the glyphs' ink: a trailing space counts, as a caret would move.
  return walkLine(line, pixelHeight, [](const Glyph&, float) {});
}

}  // namespace topple::ui
