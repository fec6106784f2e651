// A crate that a bullet strikes is drawn brighter and larger for a moment, and only drawn so.
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/contact.h"
#include "shooting/bullet_strike.h"
#include "shooting/motion_test_fixture.h"
#include "shooting/strike_flash.h"

namespace topple::motiontest {
namespace {

class StrikeFlashTest : public MotionTest {
 protected:
  StrikeFlashTest() { engine.addSystem(std::make_unique<StrikeFlash>()); }

  // A bullet fired along +z at a body of `tag` two units ahead; frames until they touch.
  render::MeshRenderer* strike(const std::string& tag) {
    SceneObject* target = body("Target", {0, 0, 12});
    target->setTag(tag);
    SceneObject* shot = body("Bullet", {0, 0, 10});
    shot->addComponent<BulletStrike>();
    frames(1);
    shot->getComponent<Rigidbody>()->setVelocity({0, 0, 20});
    // The faces start 1 unit apart and the bullet moves 20 x 0.02 = 0.4 a frame, so they meet in
    // about three frames. With gravity off, only the hit can move the target, and stopping on that
    // frame lets the caller see the flash near its start.
    for (int i = 0; i < 10 && target->getComponent<Rigidbody>()->velocity().z == 0.0f; ++i) frames(1);
    EXPECT_GT(target->getComponent<Rigidbody>()->velocity().z, 0.0f) << "the bullet reached the target";
    return target->getComponent<render::MeshRenderer>();
  }
  // A tint and a scale of exactly 1 mean drawn unchanged, so a flash counts as over only once both
  // are back at those values.
  static bool flashing(const render::MeshRenderer& r) {
    return r.drawnTint() != glm::vec4(1.0f) || r.drawnScale() != 1.0f;
  }
};

TEST_F(StrikeFlashTest, AStruckCrateFlashesBrightAndLargeAndComesBackWithinItsTime) {
  render::MeshRenderer* crate = strike("Death_10");
  ASSERT_TRUE(flashing(*crate));
  EXPECT_GT(crate->drawnTint().r, 1.5f);
  EXPECT_EQ(crate->drawnTint().r, crate->drawnTint().b) << "towards white: every channel alike";
  EXPECT_GT(crate->drawnScale(), 1.05f);
  EXPECT_EQ(crate->color(), glm::vec4(1.0f)) << "its own colour stays";
  const float firstTint = crate->drawnTint().r;
  frames(3);
  EXPECT_LT(crate->drawnTint().r, firstTint) << "dying away";
  // The count starts after the three frames above, so the flash may last seven frames in all, 7 x
  // 0.02 = 0.14 s.
  int left = 0;
  for (; left < 30 && flashing(*crate); ++left) frames(1);
  EXPECT_LE(left, 4) << "within " << StrikeFlash::duration << " s of the strike";
  EXPECT_FALSE(flashing(*crate));
}

TEST_F(StrikeFlashTest, WhatIsNoCrateDoesNotFlash) {
  for (const std::string tag : {"block", "Diamond", "fire", "Untagged"}) {
    SCOPED_TRACE(tag);
    // The helper also checks that the target was really hit, so a missing flash here is due to the
    // tag and not to a miss.
    EXPECT_FALSE(flashing(*strike(tag)));
  }
}

}  // namespace
}  // namespace topple::motiontest
