// A box that hurts the shooter shakes the drawn camera for a moment; the camera itself stays put.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course/camera_shake.h"
#include "course/course_test_fixture.h"
#include "course/signs.h"

namespace topple::coursetest {
namespace {

class CameraShakeTest : public CourseTest {
 protected:
  CameraShakeTest() {
    engine.addSystem(std::make_unique<CameraShake>());
    SceneObject* body = engine.createObject("Sign");
    body->setTag("ShooterSign");
    body->addComponent<BoxCollider>();
    body->addComponent<Rigidbody>()->setKinematic(true);
    signs = body->addComponent<Signs>();
    camera = render::Camera::main(engine);
  }

  void strike(const std::string& tag) { signs->onContactBegin(contactWith(box(tag, {0.0f, 0.5f, 5.0f}))); }
  bool shaken() const { return camera->drawnOffset() != glm::mat4(1.0f); }
  // Frames while the drawn pose is off the camera's, up to a limit.
  int framesShaken(int limit = 60) {
    int count = 0;
    for (; count < limit && shaken(); ++count) frames(1);
    return count;
  }

  Signs* signs = nullptr;
  render::Camera* camera = nullptr;
};

TEST_F(CameraShakeTest, AHurtingBoxShakesTheDrawnCameraForAQuarterSecondAndTheCameraStaysPut) {
  const glm::vec3 cameraAt = camera->object().position();
  const glm::mat4 gameView = camera->viewMatrix();
  strike("Death_20");
  frames(1);
  ASSERT_TRUE(shaken()) << "the frame of the hit already shows it";
  const glm::vec3 shift(camera->drawnOffset()[3]);
  EXPECT_GT(glm::length(shift), 0.0f);
  EXPECT_LE(glm::length(shift), CameraShake::largestShift * 1.5f);
  EXPECT_EQ(camera->object().position(), cameraAt);
  EXPECT_EQ(camera->viewMatrix(), gameView);
  // One frame has run of the 0.25 s; the shake ends within a frame of its time.
  const int more = framesShaken();
  EXPECT_NEAR((more + 1) * step, CameraShake::duration, step + 1e-4f);
  EXPECT_EQ(camera->object().position(), cameraAt);
}

TEST_F(CameraShakeTest, WhatDoesNoHarmDoesNotShake) {
  for (const std::string tag : {"Death_0", "block", "Diamond"}) {
    SCOPED_TRACE(tag);
    strike(tag);
    frames(1);
    EXPECT_FALSE(shaken());
  }
}

TEST_F(CameraShakeTest, TheHitThatEndsTheRunShakesAndTheShakeEndsThoughPlayIsFrozen) {
  gm().health = 0.3f;
  strike("Death_50");
  frames(1);
  ASSERT_EQ(engine.time().timeScale, 0.0f) << "the crash freezes game time";
  EXPECT_TRUE(shaken());
  EXPECT_LT(framesShaken(), 20);
}

TEST_F(CameraShakeTest, ASecondHitStartsTheShakeOver) {
  strike("Death_10");
  frames(10);
  strike("Death_10");
  frames(1);
  EXPECT_GE(framesShaken(), 10) << "a quarter second from the second hit";
}

}  // namespace
}  // namespace topple::coursetest
