#include <gtest/gtest.h>

#include "platform/render/viewport.h"
#include "platform/render/virtual_screen.h"

namespace topple::render {
namespace {

TEST(VirtualScreenTest, ItsHeightFollowsPortraitShapesAndLandscapeKeepsTheReference) {
  const struct {
    glm::ivec2 window;
    float height;             // of the virtual screen
    glm::ivec2 origin, size;  // of its viewport in the window
  } cases[] = {
      {{720, 1280}, 1280, {0, 0}, {720, 1280}},
      {{390, 844}, 720.0f * 844 / 390, {0, 0}, {390, 844}},  // 19.5:9, no bars
      {{600, 800}, 960, {0, 0}, {600, 800}},                 // 3:4, the widest
      {{900, 2100}, 1680, {0, 0}, {900, 2100}},              // 9:21, the tallest
      {{800, 800}, 960, {100, 0}, {600, 800}},               // wider than 3:4: bars at the sides
      {{400, 1200}, 1680, {0, 133}, {400, 933}},             // taller than 9:21: bars above and below
      {{1280, 720}, 1280, {437, 0}, {405, 720}},             // landscape: the reference, bars at the sides
      {{0, 0}, 1280, {0, 0}, {1, 1}},                        // a minimised window
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
    const Viewport viewport = fitVirtualScreen(c.window);
    EXPECT_FLOAT_EQ(viewport.virtualSize.x, 720.0f);
    EXPECT_NEAR(viewport.virtualSize.y, c.height, 1e-3f);
    EXPECT_EQ(viewport.origin, c.origin);
    EXPECT_EQ(viewport.size, c.size);
    const VirtualScreen screen = screenForWindow(c.window);
    EXPECT_EQ(screen.size, viewport.virtualSize);
    EXPECT_EQ(screen.safeMin, glm::vec2(0.0f));
    EXPECT_EQ(screen.safeMax, screen.size);
  }
}

TEST(VirtualScreenTest, InsetsNarrowTheSafeAreaOnlyWhereTheyReachPastTheBars) {
  // 390 x 844: one window pixel is 720 / 390 virtual pixels.
  const VirtualScreen phone = screenForWindow({390, 844}, {47, 10, 34, 5});
  const float perPixel = 720.0f / 390.0f;
  EXPECT_NEAR(phone.safeMin.x, 5 * perPixel, 1e-3f);
  EXPECT_NEAR(phone.safeMin.y, 47 * perPixel, 1e-3f);
  EXPECT_NEAR(phone.safeMax.x, 720 - 10 * perPixel, 1e-3f);
  EXPECT_NEAR(phone.safeMax.y, phone.size.y - 34 * perPixel, 1e-3f);
  // Landscape: the 437-pixel bars take side insets whole, and a top inset reaches the screen.
  const VirtualScreen turned = screenForWindow({1280, 720}, {20, 60, 0, 60});
  EXPECT_EQ(turned.safeMin, glm::vec2(0.0f, 20 * 1280.0f / 720.0f));
  EXPECT_EQ(turned.safeMax, glm::vec2(720, 1280));
  // Insets larger than the screen leave an empty safe area, never an inverted one.
  const VirtualScreen covered = screenForWindow({390, 844}, {900, 0, 900, 0});
  EXPECT_LE(covered.safeMin.y, covered.safeMax.y);
}

}  // namespace
}  // namespace topple::render
