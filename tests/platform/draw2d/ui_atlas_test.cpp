/*
 * Packs batches that use different textures into one atlas and checks that they merge without
 * changing what each vertex samples. Synthetic images with a known byte pattern stand in for real
 * art, quadOf wraps them in batches, and texelAt and rgbaOf read the colour on either side of the
 * packing. The first test covers merging and edges, the second a later call to pack that adds
 * images. Quad k owns the vertices from 6 * k on, which is how the tests find their way in a
 * merged batch.
 */
#include "platform/draw2d/ui_atlas.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace topple::ui {
namespace {

// Bytes step by 7 and wrap at 256, so seed 11 gives 11, 18, 25, 32 for its first pixel. No value
// returns within 256 bytes, so a shift by a texel inside a small image shows up as a different
// colour.
std::shared_ptr<const render::TextureData> image(int width, int height, int channels, std::uint8_t seed) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * channels));
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(seed + i * 7);
  return std::make_shared<render::TextureData>(
      render::TextureData{width, height, channels, std::move(pixels), render::newTextureStamp()});
}

render::UiBatch quadOf(std::shared_ptr<const render::TextureData> texture, glm::vec2 uvMin, glm::vec2 uvMax) {
  render::UiBatch batch{std::move(texture), {}};
  // Two triangles, in an order the tests rely on: vertex 0 has the uvMin corner and vertex 2 the
  // uvMax corner. Positions stay at zero because only coordinates and order are checked.
  for (glm::vec2 uv : {uvMin, glm::vec2(uvMax.x, uvMin.y), uvMax, uvMin, uvMax, glm::vec2(uvMin.x, uvMax.y)})
    batch.vertices.push_back({glm::vec2(0.0f), uv, glm::vec4(1.0f)});
  return batch;
}

// The atlas's RGBA at a texture coordinate (nearest texel).
glm::ivec4 texelAt(const render::TextureData& atlas, glm::vec2 uv) {
  // The cast drops the fraction, so a coordinate on a texel's far edge already names the next one.
  // Callers therefore step a little inside the texel they mean.
  const glm::ivec2 at = glm::ivec2(uv * glm::vec2(atlas.width, atlas.height));
  const std::size_t i = (static_cast<std::size_t>(at.y) * static_cast<std::size_t>(atlas.width) + at.x) * 4;
  return {atlas.pixels[i], atlas.pixels[i + 1], atlas.pixels[i + 2], atlas.pixels[i + 3]};
}

glm::ivec4 rgbaOf(const render::TextureData& image, glm::ivec2 at) {
  const std::size_t i = static_cast<std::size_t>(at.y * image.width + at.x) * 4;
  return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
}

class UiAtlasTest : public testing::Test {
 protected:
  // Must stay declared before atlas, which is built from it: members are initialised in order of
  // declaration.
  std::shared_ptr<const render::TextureData> font = image(64, 32, 1, 3);
  UiAtlas atlas{*font};
};

TEST_F(UiAtlasTest, FlatColourTextAndImagesShareOneTextureInPaintingOrder) {
  const auto coin = image(6, 4, 4, 11), bar = image(9, 3, 4, 50);
  // The coordinates of the coin's texel (2, 1) centre, of the font's (5, 7), of the bar's right half.
  const glm::vec2 coinTexel = (glm::vec2(2, 1) + 0.5f) / glm::vec2(6, 4);
  // Adding 0.5 aims at the middle of the texel, so rounding during packing cannot tip the lookup
  // into a neighbour. Both corners of the quad get this one point, so its six vertices sample the
  // same texel.
  const glm::vec2 glyphTexel = (glm::vec2(5, 7) + 0.5f) / glm::vec2(64, 32);
  std::vector<render::UiBatch> batches{quadOf(nullptr, {0, 0}, {1, 1}), quadOf(coin, coinTexel, coinTexel),
                                       quadOf(font, glyphTexel, glyphTexel), quadOf(bar, {0.5f, 0.0f}, {1, 1}),
                                       quadOf(nullptr, {0, 0}, {1, 1})};
  atlas.pack(batches, 0, font.get());

  ASSERT_EQ(batches.size(), 1u);
  ASSERT_EQ(batches[0].texture, atlas.texture());
  ASSERT_EQ(batches[0].vertices.size(), 30u) << "every quad, in order";
  const render::TextureData& packed = *atlas.texture();
  const auto& v = batches[0].vertices;
  // Vertices 0 and 2 belong to the first quad, 24 and 29 to the last, so the flat colour is
  // checked at both ends of the batch.
  for (std::size_t i : {0u, 2u, 24u, 29u})
    EXPECT_EQ(texelAt(packed, v[i].uv), glm::ivec4(255)) << "flat colour, vertex " << i;
  EXPECT_EQ(texelAt(packed, v[6].uv), rgbaOf(*coin, {2, 1}));
  // Texel (5, 7) is byte 7 * 64 + 5 = 453, whose value is 3 + 453 * 7 = 3174, or 102 after
  // wrapping.
  const std::uint8_t coverage = font->pixels[7 * 64 + 5];
  EXPECT_EQ(texelAt(packed, v[12].uv), glm::ivec4(255, 255, 255, coverage)) << "the font is coverage of white";
  // The bar's right half: from its middle to its right edge, and no further.
  EXPECT_EQ(texelAt(packed, v[18].uv + glm::vec2(0.1f / packed.width, 0.5f / packed.height)), rgbaOf(*bar, {4, 0}));
  // Half of the bar's 9 texels is 4.5, so the check above moves only 0.1 texel right to stay in
  // texel 4. This one goes back half a texel from the corner (9, 3) into texel (8, 2).
  EXPECT_EQ(texelAt(packed, v[20].uv - glm::vec2(0.5f / packed.width, 0.5f / packed.height)), rgbaOf(*bar, {8, 2}));
  // Beyond its edge the image repeats its edge, as a texture of its own clamps: bilinear
  // samples at the edge see the same colours.
  EXPECT_EQ(texelAt(packed, v[20].uv + glm::vec2(0.5f / packed.width, -0.5f / packed.height)), rgbaOf(*bar, {8, 2}));
}

TEST_F(UiAtlasTest, AnImageAddedLaterLeavesTheEarlierAtlasAsItWasAndAnImageTooLargeKeepsItsOwn) {
  const auto coin = image(6, 4, 4, 11);
  std::vector<render::UiBatch> first{quadOf(coin, {0, 0}, {1, 1})};
  atlas.pack(first, 0, font.get());
  const std::shared_ptr<const render::TextureData> before = atlas.texture();
  // A copy, because comparing the old texture with itself later would not show a change made in
  // place.
  const std::vector<std::uint8_t> pixelsBefore = before->pixels;

  // Packed from the second batch on: what was there before is left alone.
  const auto heart = image(5, 5, 4, 90), poster = image(3000, 10, 4, 1);
  std::vector<render::UiBatch> second{quadOf(nullptr, {0, 0}, {1, 1}), quadOf(coin, {0, 0}, {1, 1}),
                                      quadOf(heart, {0, 0}, {1, 1}), quadOf(poster, {0, 0}, {1, 1}),
                                      quadOf(nullptr, {0, 0}, {1, 1})};
  atlas.pack(second, 1, font.get());

  // The flat batch before the start index stays apart, the coin and the heart merge, and the
  // poster keeps its own texture. The last flat quad cannot join the atlas batch across the poster
  // without changing the painting order, so five batches become four.
  ASSERT_EQ(second.size(), 4u);
  EXPECT_EQ(second[0].texture, nullptr);
  EXPECT_EQ(second[1].texture, atlas.texture());
  EXPECT_EQ(second[1].vertices.size(), 12u) << "the coin and the heart";
  EXPECT_EQ(second[2].texture, poster) << "wider than the atlas";
  // The poster is still sampled from its own texture, so its coordinates must not be moved into
  // the atlas.
  EXPECT_EQ(second[2].vertices[2].uv, glm::vec2(1.0f));
  EXPECT_EQ(second[3].texture, atlas.texture());
  EXPECT_NE(atlas.texture()->stamp, before->stamp);
  EXPECT_TRUE(before->pixels == pixelsBefore) << "a texture handed to an earlier frame never changes";
  // Vertex 6 is the heart's first corner, and the step is half a texel of an atlas 2048 wide and
  // 1024 high. The size is written out here, so it has to follow any change of the atlas's
  // dimensions.
  EXPECT_EQ(texelAt(*atlas.texture(), second[1].vertices[6].uv + glm::vec2(0.5f) / glm::vec2(2048, 1024)),
            rgbaOf(*heart, {0, 0}));
}

}  // namespace
}  // namespace topple::ui
