/*
 * Picks the shadow map's side by doubling the smallest size until it covers the drawn long side.
 */
#include "platform/render/render_quality.h"

#include <algorithm>

#include "platform/render/viewport.h"

namespace topple::render {
namespace {

constexpr int smallestMap = 256;
constexpr int largestMap = 2048;

}  // namespace

int shadowMapSize(glm::ivec2 pixelSize, RenderQuality quality) {
  const glm::ivec2 drawn = fitVirtualScreen(glm::max(pixelSize, glm::ivec2(0))).size;
  const int longSide = std::max(drawn.x, drawn.y);
  int size = smallestMap;
  while (size < longSide && size < largestMap) size *= 2;
  // A long side of 1280 gives 2048, or 1024 at low quality; 256 halved to 128 is clamped back to
  // 256.
  if (quality == RenderQuality::Low) size /= 2;
  return std::clamp(size, smallestMap, largestMap);
}

}  // namespace topple::render
