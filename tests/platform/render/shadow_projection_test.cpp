/*
 * Checks the light's matrix from shadowViewProjection by sending world points through it and
 * looking where they land in the map. One test looks at which points are covered and which way
 * depth runs. The other moves the camera and requires a fixed point to shift by whole texels,
 * since fractional shifts make shadow edges shimmer.
 */
#include "platform/render/shadow_projection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gl_test_fixture.h"

namespace topple::render {
namespace {

constexpr int mapSize = 2048;

glm::vec3 toMap(const glm::mat4& lightViewProjection, glm::vec3 world) {
  const glm::vec4 clip = lightViewProjection * glm::vec4(world, 1.0f);
  return glm::vec3(clip) / clip.w;
}

// Depth is tested along with x and y, so a caster beyond the near or far plane counts as outside
// too.
bool inside(glm::vec3 ndc) { return glm::all(glm::lessThanEqual(glm::abs(ndc), glm::vec3(1.0f))); }

// A camera behind and above the course, looking down it.
FrameDrawList courseView(float z) { return cameraFrame({0.0f, 8.0f, z - 12.0f}, {0.0f, 0.0f, z + 20.0f}); }

TEST(ShadowProjection, CoversTheGroundAheadOfTheCameraAndCastersHighAboveIt) {
  const FrameDrawList frame = courseView(0.0f);
  const glm::mat4 light = shadowViewProjection(frame, mapSize);
  const float extent = frame.lighting.shadowExtent;
  for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(-8, 0, 20), glm::vec3(8, 0, 40), glm::vec3(0, 30, 20)})
    EXPECT_TRUE(inside(toMap(light, p))) << p.x << " " << p.y << " " << p.z;
  EXPECT_FALSE(inside(toMap(light, {0.0f, 0.0f, 3.0f * extent + 20.0f}))) << "far down the course";
  // Nearer the light means smaller depth.
  EXPECT_LT(toMap(light, glm::vec3(0, 0, 20) + frame.lighting.towardsLight * 5.0f).z, toMap(light, {0, 0, 20}).z);
}

TEST(ShadowProjection, MovesInWholeTexelsAsTheCameraGlides) {
  const glm::vec3 point{1.0f, 0.0f, 25.0f};
  const glm::vec3 start = toMap(shadowViewProjection(courseView(0.0f), mapSize), point);
  const float texel = 2.0f / mapSize;  // in clip units
  for (float z : {0.013f, 0.21f, 0.37f, 1.9f}) {
    const glm::vec3 moved = toMap(shadowViewProjection(courseView(z), mapSize), point);
    // Clip space is 2 wide, so one texel of 2048 is about 0.00098 and a shift of 0.00293 counts as
    // 3.
    const glm::vec2 shift = (glm::vec2(moved) - glm::vec2(start)) / texel;
    EXPECT_NEAR(shift.x, std::round(shift.x), 1e-2f) << z;
    EXPECT_NEAR(shift.y, std::round(shift.y), 1e-2f) << z;
  }
}

}  // namespace
}  // namespace topple::render
