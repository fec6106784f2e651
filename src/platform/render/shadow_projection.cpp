#include "platform/render/shadow_projection.h"

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

namespace topple::render {
namespace {

// The view's direction through the middle of the screen, whatever the view's handedness.
glm::vec3 viewForward(const FrameDrawList& frame) {
  const glm::mat4 toWorld = glm::inverse(frame.projection * frame.view);
  const glm::vec4 near = toWorld * glm::vec4(0.0f, 0.0f, -1.0f, 1.0f);
  const glm::vec4 far = toWorld * glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
  return glm::normalize(glm::vec3(far) / far.w - glm::vec3(near) / near.w);
}

// Looks from the light towards the scene. Its up is the course direction, fixed in the world, so
// that snapping to texels holds while the camera moves.
glm::mat4 lightRotation(glm::vec3 towardsLight) {
  const glm::vec3 up = std::abs(towardsLight.z) > 0.99f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
  return glm::lookAt(glm::vec3(0.0f), -towardsLight, up);
}

}  // namespace

float shadowTexelSize(const Lighting& lighting, int mapSize) {
  return 2.0f * lighting.shadowExtent / static_cast<float>(mapSize);
}

glm::mat4 shadowViewProjection(const FrameDrawList& frame, int mapSize) {
  const Lighting& lighting = frame.lighting;
  const float extent = lighting.shadowExtent;
  const glm::vec3 focus = frame.cameraPosition + viewForward(frame) * extent;
  const glm::mat4 rotation = lightRotation(glm::normalize(lighting.towardsLight));
  glm::vec3 centre = glm::vec3(rotation * glm::vec4(focus, 1.0f));
  const float texel = shadowTexelSize(lighting, mapSize);
  centre.x = std::round(centre.x / texel) * texel;
  centre.y = std::round(centre.y / texel) * texel;
  // The light looks along -z of its view: the focus lies at depth -centre.z. Whole texels here
  // too, so that a camera gliding less than a texel leaves the whole view box as it was and the
  // map can be kept.
  const float depth = std::round(-centre.z / texel) * texel;
  const glm::mat4 projection = glm::ortho(centre.x - extent, centre.x + extent, centre.y - extent, centre.y + extent,
                                          depth - 2.0f * extent, depth + 2.0f * extent);
  return projection * rotation;
}

}  // namespace topple::render
