/*
 * Chooses the screen's shape from the window's pixels, then converts the system's insets to
 * virtual units for the safe area. The rectangle comes from fitVirtualScreen, which itself calls
 * screenAspectFor.
 */
#include "platform/render/virtual_screen.h"

#include <algorithm>

#include "platform/render/viewport.h"

namespace topple::render {

VirtualScreen VirtualScreen::ofAspect(float aspect) {
  VirtualScreen screen;
  screen.size = {virtualScreenWidth, virtualScreenWidth / aspect};
  screen.safeMax = screen.size;
  return screen;
}

float screenAspectFor(glm::ivec2 pixels) {
  constexpr float reference = virtualScreenWidth / virtualScreenHeight;
  // Empty sizes take the reference too, which keeps zero out of the division below.
  if (pixels.x <= 0 || pixels.y <= 0 || pixels.x > pixels.y) return reference;
  return std::clamp(static_cast<float>(pixels.x) / static_cast<float>(pixels.y), tallestScreenAspect,
                    widestScreenAspect);
}

VirtualScreen screenForWindow(glm::ivec2 pixels, const ScreenInsets& insets) {
  const Viewport viewport = fitVirtualScreen(pixels);
  VirtualScreen screen;
  screen.size = viewport.virtualSize;
  // An inset first covers the bar on its side, if there is one; only the rest reaches the screen.
  const glm::vec2 barsBefore = glm::max(glm::vec2(viewport.origin), 0.0f);
  const glm::vec2 barsAfter = glm::max(glm::vec2(pixels - viewport.origin - viewport.size), 0.0f);
  const float pixelsPerVirtual = static_cast<float>(viewport.size.x) / viewport.virtualSize.x;
  // With a 125 pixel bar at the left and 750 pixels for 720 units, a left inset of 150 leaves 25
  // pixels, or 24 units.
  const glm::vec2 before = glm::max(glm::vec2(insets.left, insets.top) - barsBefore, 0.0f) / pixelsPerVirtual;
  const glm::vec2 after = glm::max(glm::vec2(insets.right, insets.bottom) - barsAfter, 0.0f) / pixelsPerVirtual;
  // Capped at half the screen, and safeMax never falls below it, so huge insets cannot turn the
  // area inside out.
  screen.safeMin = glm::min(before, screen.size * 0.5f);
  screen.safeMax = glm::max(screen.size - after, screen.safeMin);
  return screen;
}

}  // namespace topple::render
