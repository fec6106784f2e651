/*
 * Bakes a real font into a FontAtlas and checks the quads it lays out against the pixels of its
 * texture. quadsOf collects what layLine hands to its callback, and inkUnder adds up the coverage
 * inside a quad's texture rectangle. Most expectations are proportions or tolerances rather than
 * exact pixels. The last test covers files that cannot be loaded as a font.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/draw2d/font_atlas.h"

namespace topple::ui {
namespace {

const std::filesystem::path fontFile =
    std::filesystem::path(TOPPLE_SOURCE_DIR) / "assets" / "fonts" / "DejaVuSans-Bold.ttf";

struct Quad {
  ScreenRect rect;
  glm::vec2 uvMin, uvMax;
};

// The pen starts at (0, 0), so a rectangle's y is measured from the baseline, with negative values
// above it.
std::vector<Quad> quadsOf(const FontAtlas& font, std::string_view line, float height) {
  std::vector<Quad> quads;
  font.layLine(line, {0, 0}, height, [&](const ScreenRect& r, glm::vec2 uvMin, glm::vec2 uvMax) {
    quads.push_back({r, uvMin, uvMax});
  });
  return quads;
}

// The coverage the atlas holds under a glyph's texture rectangle.
long inkUnder(const render::TextureData& atlas, const Quad& q) {
  long sum = 0;
  // Texture coordinates run from 0 to 1, so multiplying by the atlas size gives texels. The far
  // row and column are left out, which keeps the sum inside the glyph's own rectangle.
  for (int y = static_cast<int>(q.uvMin.y * atlas.height); y < static_cast<int>(q.uvMax.y * atlas.height); ++y)
    for (int x = static_cast<int>(q.uvMin.x * atlas.width); x < static_cast<int>(q.uvMax.x * atlas.width); ++x)
      sum += atlas.pixels[static_cast<std::size_t>(y * atlas.width + x)];
  return sum;
}

TEST(FontAtlasTest, GlyphsAreBakedWithInkAndLaidOutAlongTheBaseline) {
  const FontAtlas font(fontFile);
  const render::TextureData& atlas = *font.texture();
  EXPECT_EQ(atlas.channels, 1);
  EXPECT_EQ(atlas.pixels.size(), static_cast<std::size_t>(atlas.width * atlas.height));
  EXPECT_NE(atlas.stamp, 0u);

  // The last two bytes are one UTF-8 character, so six bytes make five characters and four quads.
  const std::vector<Quad> word = quadsOf(font, "Ab 9\xc3\xa9", 40.0f);  // "Ab 9é": the space draws nothing
  ASSERT_EQ(word.size(), 4u);
  for (const Quad& q : word) {
    EXPECT_GT(q.rect.size().x, 0.0f);
    EXPECT_GT(inkUnder(atlas, q), 0) << "every glyph has ink in the atlas";
  }
  for (std::size_t i = 1; i < word.size(); ++i) EXPECT_GT(word[i].rect.min.x, word[i - 1].rect.min.x);
  EXPECT_NEAR(word[0].rect.max.y, 0.0f, 1.0f) << "a capital stands on the baseline";
  // The expected rise is 25.2 with a tolerance of 4, so anything from 21.2 to 29.2 passes.
  EXPECT_NEAR(-word[0].rect.min.y, 0.63f * 40.0f, 4.0f) << "and rises about two thirds of the line";

  const std::vector<Quad> doubled = quadsOf(font, "A", 80.0f);
  EXPECT_NEAR(doubled[0].rect.size().y, 2 * word[0].rect.size().y, 0.01f) << "sizes scale the same glyph";
  // "AAAA" has three neighbouring pairs and two times "AA" has only two, so the widths agree only
  // while the pair AA is not kerned.
  EXPECT_NEAR(font.lineWidth("AAAA", 40.0f), 2 * font.lineWidth("AA", 40.0f), 0.01f);
  EXPECT_GT(font.lineWidth("A A", 40.0f), font.lineWidth("AA", 40.0f)) << "a space advances the pen";
  EXPECT_GT(font.ascent(40.0f), 0.0f);
  EXPECT_GT(font.lineSpacing(40.0f), 40.0f * 0.99f);
}

TEST(FontAtlasTest, CharactersItDoesNotHoldAreQuestionMarks) {
  const FontAtlas font(fontFile);
  const auto question = quadsOf(font, "?", 40.0f);
  // The cut-off sequence is two bytes long but must give one question mark, not one for each byte.
  for (const char* unheld : {"\xe2\x82\xac", "\xff", "\xe2\x82"}) {  // the euro sign, a stray byte, a cut-off one
    SCOPED_TRACE(unheld);
    const auto drawn = quadsOf(font, unheld, 40.0f);
    ASSERT_EQ(drawn.size(), 1u);
    // A glyph's place in the texture identifies it, so an equal corner means the same glyph was
    // drawn.
    EXPECT_EQ(drawn[0].uvMin, question[0].uvMin);
  }
}

TEST(FontAtlasTest, AFileThatIsNoFontSaysWhich) {
  const std::filesystem::path missing = "/nonexistent/Font.ttf";
  try {
    FontAtlas font(missing);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
  }
  // This file exists and can be opened, so the refusal has to come from its contents, unlike the
  // missing path above.
  const std::filesystem::path notAFont = std::filesystem::path(TOPPLE_SOURCE_DIR) / "assets" / "build.json";
  EXPECT_THROW(FontAtlas{notAFont}, std::runtime_error);
}

}  // namespace
}  // namespace topple::ui
