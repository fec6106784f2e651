/*
 * Covers the camera's advance along world +Z and the ball's controller, which turns a held button
 * into the start of play and keeps the ball ahead of the camera. Both work with the game manager's
 * flags and the engine's time settings, so the tests write that shared state directly, run frames
 * and read the results back.
 */
#include "shooting/camera_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "shooting/ball_controller.h"
#include "shooting/motion_test_fixture.h"

namespace topple::motiontest {
namespace {

using CameraControllerTest = MotionTest;

TEST_F(CameraControllerTest, AdvancesTwoUnitsPerSecondOfGameTimeOnlyInPlay) {
  struct Case {
    const char* name;
    bool started;
    float timeScale;
    glm::vec3 rotation;
    float advance;  // after one second of frames
  };
  // The expected advance is 2 units times the time scale times one second, so half speed gives 2 *
  // 0.5 = 1, and nothing moves before play has started.
  const std::vector<Case> cases = {
      {.name = "in play", .started = true, .timeScale = 1.0f, .rotation = {0, 0, 0}, .advance = 2.0f},
      {.name = "turned: still along world +Z",
       .started = true,
       .timeScale = 1.0f,
       .rotation = {20, 90, 0},
       .advance = 2.0f},
      {.name = "half speed", .started = true, .timeScale = 0.5f, .rotation = {0, 0, 0}, .advance = 1.0f},
      {.name = "frozen", .started = true, .timeScale = 0.0f, .rotation = {0, 0, 0}, .advance = 0.0f},
      {.name = "not started", .started = false, .timeScale = 1.0f, .rotation = {0, 0, 0}, .advance = 0.0f},
  };
  // One controller serves all rows; position, rotation, flag and time scale are set anew in each,
  // so no row inherits from the one before.
  camera->addComponent<CameraController>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera->setPosition({1, 3, 0});
    camera->setLocalEulerAngles(c.rotation);
    gm().GameStarted = c.started;
    engine.time().timeScale = c.timeScale;
    frames(50);
    // x and y are compared exactly because they must not be touched, while z is the sum of 50
    // steps and needs a tolerance.
    EXPECT_EQ(camera->position().x, 1.0f);
    EXPECT_EQ(camera->position().y, 3.0f);
    EXPECT_NEAR(camera->position().z, c.advance, 1e-4f);
  }
}

class BallControllerTest : public MotionTest {
 protected:
  // Health, time scale and physics step start at values other than those the start of play writes
  // (1, 1 and 0.02), so a field left untouched cannot pass for one that was set.
  BallControllerTest() {
    ball = engine.createObject("Ball");
    ball->addComponent<BallController>();
    gm().health = 0.4f;
    engine.time().timeScale = 0.0f;
    engine.time().fixedDeltaTime = 0.05f;
  }
  SceneObject* ball = nullptr;
};

TEST_F(BallControllerTest, HoldingThePrimaryButtonStartsPlay) {
  frames(2);
  EXPECT_FALSE(gm().GameStarted);
  EXPECT_EQ(engine.time().timeScale, 0.0f);

  pointer->held = true;
  frames(1);
  EXPECT_TRUE(gm().GameStarted);
  EXPECT_EQ(gm().health, 1.0f);
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  EXPECT_EQ(engine.time().fixedDeltaTime, 0.02f);
}

TEST_F(BallControllerTest, AnEndedRunIsNotRestartedByAPress) {
  gm().GameEnded = true;
  pointer->held = true;
  frames(1);
  EXPECT_FALSE(gm().GameStarted);
  EXPECT_EQ(gm().health, 0.4f);
  EXPECT_EQ(engine.time().timeScale, 0.0f);
}

TEST_F(BallControllerTest, KeepsThreeUnitsAheadOfTheCameraByDefault) {
  camera->setPosition({0, 0, 10});
  // The ball is 2 units ahead and must be moved to 10 + 3 = 13 with x unchanged. Time scale is 0
  // and no button is held, so keeping the distance depends on neither.
  ball->setPosition({1, 0, 12});
  frames(1);
  EXPECT_EQ(ball->position(), glm::vec3(1, 0, 13));
}

}  // namespace
}  // namespace topple::motiontest
