/*
 * Checks how the camera maps the world to the screen and back, its matrices and the choice of the
 * main camera. The tests share the fixture's engine, camera and camera object. The projection
 * tests pose the camera, turn known world points into screen pixels and compare these with
 * positions worked out by hand, or send the pixels back out as rays that must meet the same
 * points. Screen y grows downwards, and the z of a projected point is its signed depth in front of
 * the camera.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/epsilon.hpp>
#include <string>
#include <vector>

#include "platform/draw2d/screen_rect.h"
#include "platform/render/screen_system.h"
#include "platform/render/virtual_screen.h"
#include "render_test_fixture.h"

namespace topple::render {
namespace {

using CameraTest = RenderTest;

constexpr glm::vec2 screenCentre{render::virtualScreenWidth / 2.0f, render::virtualScreenHeight / 2.0f};

// Takes away the part of toPoint that lies along the ray and measures what is left, which needs a
// unit direction. The ray counts as an endless line here: a point behind the origin can also give
// 0.
float distanceFromRay(const Ray& ray, glm::vec3 point) {
  const glm::vec3 toPoint = point - ray.origin;
  return glm::length(toPoint - ray.direction * glm::dot(toPoint, ray.direction));
}

// The tolerance bounds the error on each axis, not the distance between the points. A NaN
// component fails, since no comparison with it holds.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, tolerance)))
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", " << expected.y << ", "
      << expected.z << ")";
}

TEST_F(CameraTest, RayThroughTheScreenCentreRunsAlongTheCameraForward) {
  cameraObject->setPosition({3, 4, -5});
  cameraObject->setLocalEulerAngles({25, 140, 10});
  const Ray ray = camera.screenPointToRay(screenCentre);
  expectNear(ray.origin, {3, 4, -5});
  expectNear(ray.direction, cameraObject->forward());
}

TEST_F(CameraTest, RayThroughAPointsScreenPositionPassesThroughThePoint) {
  SceneObject* parent = engine.createObject("Rig");
  parent->setPosition({-2, 1, 7});
  parent->setLocalEulerAngles({0, -35, 0});
  cameraObject->setParent(parent, false);
  cameraObject->setLocalEulerAngles({15, 10, 0});
  camera.setFieldOfView(45);
  for (glm::vec3 target : {glm::vec3{-2, 1, 30}, glm::vec3{-20, -3, 25}, glm::vec3{5, 8, 40}}) {
    const glm::vec3 onScreen = camera.worldToScreenPoint(target);
    EXPECT_GT(onScreen.z, 0.0f);
    // The depth is dropped: one pixel stands for a whole ray of points.
    const Ray ray = camera.screenPointToRay(glm::vec2(onScreen));
    EXPECT_NEAR(distanceFromRay(ray, target), 0.0f, 1e-3f);
    // distanceFromRay accepts a point behind the origin, so the heading is checked apart. A ray
    // straight towards the target gives the full distance, one straight away from it the negative.
    EXPECT_NEAR(glm::dot(target - ray.origin, ray.direction), glm::distance(target, ray.origin), 1e-3f)
        << "the ray points away from the target";
  }
}

TEST_F(CameraTest, WorldDirectionsLandOnTheMatchingScreenSides) {
  // The vertical field of view is 60 degrees and the screen is 720 by 1280: at depth 10 the view
  // is 2*10*tan(30) tall and 9/16 as wide.
  const float halfHeight = 10.0f * std::tan(glm::radians(30.0f));
  const float halfWidth = halfHeight * 720.0f / 1280.0f;
  struct Case {
    const char* name;
    glm::vec3 world;
    glm::vec3 screen;
  };
  // With the camera at the origin looking along +Z, halfWidth is about 3.25 and halfHeight about
  // 5.77, which puts the edge points exactly on the screen's borders. The point behind lands on
  // the same pixel as the one ahead, and only its negative z tells them apart.
  const std::vector<Case> cases = {
      {"ahead", {0, 0, 10}, {360, 640, 10}},
      {"right edge", {halfWidth, 0, 10}, {720, 640, 10}},
      {"left edge", {-halfWidth, 0, 10}, {0, 640, 10}},
      {"top edge", {0, halfHeight, 10}, {360, 0, 10}},
      {"bottom edge", {0, -halfHeight, 10}, {360, 1280, 10}},
      {"behind", {0, 0, -4}, {360, 640, -4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectNear(camera.worldToScreenPoint(c.world), c.screen, 1e-2f);
  }

  // Turned round to look along -Z, world +X is on the left of the screen.
  cameraObject->setLocalEulerAngles({0, 180, 0});
  EXPECT_LT(camera.worldToScreenPoint({1, 0, -10}).x, 360.0f);
  EXPECT_GT(camera.worldToScreenPoint({1, 0, -10}).z, 0.0f);
}

TEST_F(CameraTest, MatricesMapTheViewVolumeOntoClipSpace) {
  cameraObject->setPosition({0, 2, 0});
  camera.setClipPlanes(1.0f, 50.0f);
  const glm::mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();
  // Divides by w as the GPU does after the vertex stage, which turns the view volume into a cube
  // from -1 to 1.
  auto ndc = [&](glm::vec3 p) {
    const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
    return glm::vec3(clip) / clip.w;
  };
  const float halfHeight = std::tan(glm::radians(30.0f));
  const float halfWidth = halfHeight * 720.0f / 1280.0f;
  expectNear(ndc({0, 2, 1}), {0, 0, -1});
  // The top right corner of the far plane: the half sizes at depth 1 grow 50 times, to about 16.2
  // across and 28.9 up from the camera's own height of 2.
  expectNear(ndc({50 * halfWidth, 2 + 50 * halfHeight, 50}), {1, 1, 1});
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledCameraMarkedMain) {
  // No call marks this camera as main, yet it is expected to be found below: a new camera counts
  // as marked.
  Camera* second = engine.createObject("Second")->addComponent<Camera>();
  EXPECT_EQ(Camera::main(engine), &camera);

  camera.setMain(false);
  EXPECT_EQ(Camera::main(engine), second) << "a camera not marked main is skipped";
  camera.setMain(true);

  camera.setEnabled(false);
  EXPECT_EQ(Camera::main(engine), second) << "a disabled camera is skipped";
  camera.setEnabled(true);
  EXPECT_EQ(Camera::main(engine), second) << "re-enabled, the first camera comes after the second";

  second->object().setActive(false);
  EXPECT_EQ(Camera::main(engine), &camera) << "a camera on an inactive object is skipped";

  {
    Engine other;
    other.createObject("Elsewhere")->addComponent<Camera>();
    EXPECT_EQ(Camera::main(engine), &camera) << "another engine's camera";
  }

  // The second camera's object is still inactive, so with the first one gone none is left to find.
  engine.destroy(cameraObject);
  frame();
  EXPECT_EQ(Camera::main(engine), nullptr);
}

// Whatever the screen's shape, all of the view the reference 9:16 screen shows stays in sight:
// a taller screen adds to it above and below at the same size, a wider one shows it whole,
// smaller, with more at the sides. Rays and projections agree on every shape.
TEST_F(CameraTest, EveryShapeShowsTheWholeReferenceView) {
  cameraObject->setPosition({0, 5, -10});
  cameraObject->setLocalEulerAngles({20, 0, 0});
  const std::vector<glm::vec3> targets{{-4, 0, 8}, {5, 2, 20}, {0, -3, 4}, {9, 9, 30}};
  std::vector<glm::vec2> reference;
  // Has to be read before the loop below gives the screen another shape.
  for (glm::vec3 target : targets) reference.emplace_back(camera.worldToScreenPoint(target));
  auto& screens = engine.ensureSystem<ScreenSystem>();
  const struct {
    float aspect;
    float scale;  // of the reference view's pixels on this screen
  } cases[] = {{9.0f / 21.0f, 1.0f}, {9.0f / 19.5f, 1.0f}, {3.0f / 4.0f, 0.75f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.aspect);
    screens.setScreen(VirtualScreen::ofAspect(c.aspect));
    const glm::vec2 centre = VirtualScreen::ofAspect(c.aspect).size * 0.5f;
    for (std::size_t i = 0; i < targets.size(); ++i) {
      const glm::vec3 onScreen = camera.worldToScreenPoint(targets[i]);
      // Offsets from the centre scale, not whole positions. At 3:4 the virtual screen is 720 by
      // 960, and the reference height of 1280 fits into it at 960/1280 = 0.75: a point 100 pixels
      // right of the centre is then expected 75 pixels right.
      const glm::vec2 expected = centre + (reference[i] - screenCentre) * c.scale;
      EXPECT_NEAR(onScreen.x, expected.x, 1e-2f);
      EXPECT_NEAR(onScreen.y, expected.y, 1e-2f);
      EXPECT_NEAR(distanceFromRay(camera.screenPointToRay(glm::vec2(onScreen)), targets[i]), 0.0f, 1e-3f);
    }
  }
}

}  // namespace
}  // namespace topple::render
