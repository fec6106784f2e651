#include "platform/render/render_quality.h"

#include <gtest/gtest.h>

namespace topple::render {
namespace {

TEST(ShadowMapSize, FollowsTheDrawnScreensLongSideAndHalvesAtLowQuality) {
  struct Case {
    glm::ivec2 pixels;
    int high, low;
  };
  const Case cases[] = {
      {{720, 1280}, 2048, 1024},   // the reference screen
      {{1080, 1920}, 2048, 1024},  // larger screens gain nothing from more
      {{540, 960}, 1024, 512},    {{360, 640}, 1024, 512},
      {{361, 642}, 1024, 512},   // a pixel over a power of two's half still fits it
      {{600, 1024}, 1024, 512},  // a long side of exactly a power of two
      {{90, 160}, 256, 256},     // never below the smallest map
      {{1280, 720}, 1024, 512},  // landscape: the virtual screen stands 405x720 in the middle
      {{0, 0}, 256, 256},        // a minimised window
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shadowMapSize(c.pixels, RenderQuality::High), c.high) << c.pixels.x << "x" << c.pixels.y;
    EXPECT_EQ(shadowMapSize(c.pixels, RenderQuality::Low), c.low) << c.pixels.x << "x" << c.pixels.y;
  }
}

}  // namespace
}  // namespace topple::render
