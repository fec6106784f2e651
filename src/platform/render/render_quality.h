#pragma once

#include <glm/glm.hpp>

namespace topple::render {

// How much pixel work the player's device is asked for; the app picks it (from the player's
// settings) and hands it to the backend as a plain value.
enum class RenderQuality { Low = 0, High = 1 };

// Texels a side of the sun's shadow map for a framebuffer of `pixelSize`: the smallest power of
// two at least as long as the drawn virtual screen's long side, so a texel never covers much more
// of the ground than a screen pixel does; half that at low quality; 256 to 2048 (a phone's
// screen gains nothing visible from more, and fill rate runs out first).
int shadowMapSize(glm::ivec2 pixelSize, RenderQuality quality);

}  // namespace topple::render
