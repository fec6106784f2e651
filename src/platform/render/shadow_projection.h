#pragma once

#include <glm/glm.hpp>

#include "platform/render/draw_list.h"

namespace topple::render {

// Where the shadow map looks: an orthographic view along the light onto a square of side
// 2 * shadowExtent around the point shadowExtent ahead of the camera (most of what a camera
// behind the course sees lies there), deep enough for casters well above it. The square moves
// in whole texels of a map `mapSize` texels across, its depth range too, so shadows do not
// shimmer as the camera glides and the same view box gives the same matrix. World to clip space,
// depth -1 (towards the light) to 1.
glm::mat4 shadowViewProjection(const FrameDrawList& frame, int mapSize);

// What a texel of that map covers, in metres.
float shadowTexelSize(const Lighting& lighting, int mapSize);

}  // namespace topple::render
