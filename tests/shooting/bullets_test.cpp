/*
 * Checks when a bullet is removed: some time after it was slow but still moving, or on leaving the
 * screen under certain parents. Each test spawns a shot through bullet(), runs a counted number of
 * frames and asks a Ref whether the object still exists. A frame lasts 0.02 s, so frame counts
 * stand for times.
 */
#include "shooting/bullets.h"

#include <gtest/gtest.h>

#include <vector>

#include "shooting/motion_test_fixture.h"

namespace topple::motiontest {
namespace {

class BulletsTest : public MotionTest {
 protected:
  // The shot has already lived one frame at rest when its velocity is set. That standstill must
  // not start a removal, and the row with speed 0 confirms it.
  SceneObject* bullet(glm::vec3 position, glm::vec3 velocity, SceneObject* parent = nullptr) {
    SceneObject* o = body("Bullet", position, parent);
    o->addComponent<Bullets>();
    frames(1);  // the body joins the world
    o->getComponent<Rigidbody>()->setVelocity(velocity);
    return o;
  }
};

TEST_F(BulletsTest, OnlyABulletSlowerThanTenButStillMovingIsRemovedHalfASecondLater) {
  struct Case {
    float speed;
    bool removed;
  };
  // 10 stays and 9.99 goes, so the limit itself counts as fast enough; 0 stays because a resting
  // bullet is exempt.
  for (const Case& c : std::vector<Case>{{10.0f, false}, {9.99f, true}, {0.5f, true}, {0.0f, false}}) {
    SCOPED_TRACE(c.speed);
    const Ref<SceneObject> shot = bullet({0, 0, 10}, {0, 0, c.speed});
    frames(1);
    EXPECT_FLOAT_EQ(shot.get()->getComponent<Bullets>()->speed, c.speed);
    // The two checks bracket the half second by 0.04 s on either side, so rounding in the summed
    // frame times cannot decide the result.
    frames(23);  // 0.46 s after the slow frame
    ASSERT_TRUE(shot);
    frames(4);  // 0.54 s
    EXPECT_EQ(!shot, c.removed);
    // A survivor is cleared away because the next row puts another box with a collider at the same
    // place.
    if (shot) engine.destroy(shot.get());
    frames(1);
  }
}

TEST_F(BulletsTest, AnyMomentBelowTenCountsEvenIfTheBulletSpeedsUpAgain) {
  const Ref<SceneObject> shot = bullet({0, 0, 10}, {0, 0, 5});
  frames(1);
  shot.get()->getComponent<Rigidbody>()->setVelocity({0, 0, 20});
  // 26 frames are 0.52 s, just past the delay counted from the slow frame; the new speed of 20
  // must not cancel it.
  frames(26);
  EXPECT_FALSE(shot);
}

TEST_F(BulletsTest, ABulletStoppedDeadInOneStepStays) {
  const Ref<SceneObject> shot = bullet({0, 0, 10}, {0, 0, 30});
  frames(1);
  // Freezing takes the speed from 30 to 0 with no reading in between, so the rule for slow bullets
  // never sees a value between 0 and 10.
  shot.get()->getComponent<Rigidbody>()->setConstraints(Rigidbody::FreezeAll);
  frames(60);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot.get()->getComponent<Bullets>()->speed, 0.0f);
}

TEST_F(BulletsTest, AFastFiredBulletLeavingTheScreenStays) {
  // At 60 units per second the shot moves 1.2 units a frame: still in view after one frame, but
  // 13.2 units to the side at depth 10 after eleven.
  const Ref<SceneObject> shot = bullet({0, 0, 10}, {60, 0, 0});
  const auto& renderer = *shot.get()->getComponent<render::MeshRenderer>();
  frames(1);
  ASSERT_TRUE(renderer.isVisible());
  frames(10);
  ASSERT_FALSE(renderer.isVisible());
  EXPECT_TRUE(shot);
}

// The camera turns away, so each object goes off-screen exactly where it was put.
TEST_F(BulletsTest, LeavingTheScreenRemovesOnlyObjectsParentedOutsideTheAimingRig) {
  struct Case {
    const char* name;
    const char* parent;  // nullptr: no parent
    glm::vec3 position;
    bool removed;
  };
  const std::vector<Case> cases = {
      {"fired bullet", nullptr, {100, 100, 110}, false},
      {"trajectory marker", "temp_aim", {100, 100, 110}, false},
      {"parked template", "Holder", {100, 100, 100}, false},
      {"under another object", "Holder", {100, 100, 110}, true},
      {"next to the parking point", "Holder", {100, 100, 100.01f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera->setPosition({100, 100, 90});
    camera->setRotation(glm::quat(1, 0, 0, 0));
    SceneObject* parent = c.parent ? engine.createObject(c.parent) : nullptr;
    // Zero velocity keeps the slow-bullet rule out of play, so a removal here can only come from
    // leaving the screen.
    const Ref<SceneObject> shot = bullet(c.position, glm::vec3(0.0f), parent);
    frames(1);
    ASSERT_TRUE(shot.get()->getComponent<render::MeshRenderer>()->isVisible());

    camera->setRotation(eulerDegrees({0, 180, 0}));
    frames(1);
    EXPECT_EQ(!shot, c.removed);
    engine.destroy(parent ? parent : shot.get());
    frames(1);
  }
}

}  // namespace
}  // namespace topple::motiontest
