// Where the autoplayer touches for a heading: a tap shot runs parallel to the touch's ray, so the
// touch it picks must send the shot along the heading asked for, or report that none can.
#include "app/autoplay_aim.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/reach_check.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "shooting/tap_shot.h"

namespace topple::app {
namespace {

TEST(AutoplayAimTest, TheTouchForAHeadingSendsTheShotThatWayWithinTheReach) {
  Engine engine;
  SceneObject* eye = engine.createObject("Main Camera");
  eye->setPosition({0.0f, 5.0f, 8.0f});
  eye->setLocalEulerAngles({20.0f, 0.0f, 0.0f});
  const auto* camera = eye->addComponent<render::Camera>();
  const TapReach reach = tapReach(*camera);
  for (float degrees : {-23.0f, -12.0f, 0.0f, 5.0f, 16.5f, 23.0f}) {
    const float radians = glm::radians(degrees);
    // The heading's height does not matter: shots fly level.
    const glm::vec3 heading(std::sin(radians), -0.3f, std::cos(radians));
    const auto touch = touchFor(*camera, heading);
    ASSERT_TRUE(touch) << degrees;
    const glm::vec3 shot = tapShotVelocity(camera->screenPointToRay(*touch).direction, 1.0f);
    EXPECT_NEAR(glm::degrees(std::atan2(shot.x, shot.z)), degrees, 0.1f);
  }
  EXPECT_FALSE(touchFor(
      *camera, {std::sin(glm::radians(reach.rightmost + 2.0f)), 0.0f, std::cos(glm::radians(reach.rightmost + 2.0f))}))
      << "beyond the reach";
  EXPECT_FALSE(touchFor(*camera, {0.0f, 1.0f, 0.0f})) << "straight up has no heading";
}

}  // namespace
}  // namespace topple::app
