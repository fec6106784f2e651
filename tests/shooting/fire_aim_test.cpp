/*
 * Tests aim mode: fire->aim() builds a rig of trajectory markers below the muzzle, and a dragged
 * finger then turns it. Building needs aim_ads on and GameEnded true, while steering needs
 * GameEnded false, so the tests flip that flag between the two phases. Finger positions set by
 * press, pressTwo and lift are picked up when frames run, and the turning itself happens in
 * physics steps. Results are read from the rig's yaw and from fire->angle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "shooting/shooting_test_fixture.h"

namespace topple::shootingtest {
namespace {

class FireAimTest : public ShootingTest {
 protected:
  // The first frame is for start-up; the second lets the course's colliders join the world, so
  // that a touch ray has something to hit.
  FireAimTest() {
    frames(1);
    addCourse();
    frames(1);
    screen->aim_ads = true;
    manager->GameEnded = true;  // the pre-level screen, where aim mode is granted
  }

  SceneObject* rig() const { return fire->temp_aim.get(); }

  // The rig's yaw about +Y in degrees, from its forward direction.
  float yaw() const {
    // With x first, atan2 gives 0 for a rig facing +Z and 90 for one facing +X, so a positive yaw
    // is a turn to the right.
    const glm::vec3 f = rig()->forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }

  // A built rig, play running and finger 0 down at `at` (its beginning already past).
  void rigInPlayWithFingerAt(glm::vec2 at) {
    // aim() builds nothing while GameEnded is false, so the flag is raised for the build and
    // dropped before the finger goes down. Inside a loop this also replaces the rig that the
    // previous case turned, so each case starts from yaw 0.
    manager->GameEnded = true;
    fire->aim();
    frames(1);
    manager->GameEnded = false;
    press(at);
    frames(1);
  }
};

TEST_F(FireAimTest, TheRigShowsNineOfItsTenMarkersTwoToEighteenUnitsAhead) {
  fire->aim();
  ASSERT_EQ(muzzle->childCount(), 2);
  SceneObject* pivot = muzzle->child(1);
  EXPECT_EQ(pivot, rig());
  EXPECT_EQ(pivot->name(), "temp_aim");
  EXPECT_EQ(pivot->position(), muzzle->position());
  EXPECT_EQ(fire->ss, muzzle->position());
  EXPECT_FALSE(aimButton->activeSelf());

  ASSERT_EQ(pivot->childCount(), 10);
  int visible = 0;
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    SceneObject* marker = pivot->child(i);
    EXPECT_EQ(marker->position(), muzzle->position() + glm::vec3(0.0f, 0.0f, 2.0f * i));
    EXPECT_EQ(marker->localScale(), glm::vec3(0.3f));
    // Without collider and gravity, and frozen on all axes, a marker neither gets in the way of a
    // shot nor drifts from its place in the row.
    EXPECT_FALSE(marker->getComponent<Collider>()->enabled());
    const auto* body = marker->getComponent<Rigidbody>();
    EXPECT_EQ(body->constraints(), Rigidbody::FreezeAll);
    EXPECT_FALSE(body->useGravity());
    if (marker->getComponent<render::MeshRenderer>()->enabled()) ++visible;
  }
  EXPECT_EQ(visible, 9);
  EXPECT_FALSE(pivot->child(0)->getComponent<render::MeshRenderer>()->enabled()) << "the marker in the muzzle";

  // The row turns with its pivot.
  pivot->setLocalEulerAngles({0.0f, 90.0f, 0.0f});
  // The last marker stood 9 * 2 = 18 units along +Z; after a quarter turn of the pivot it has to
  // be 18 units along +X.
  EXPECT_NEAR(glm::distance(pivot->child(9)->position(), muzzle->position() + glm::vec3(18.0f, 0.0f, 0.0f)), 0.0f,
              1e-4f);
}

TEST_F(FireAimTest, ASingleMarkerRigShowsNothing) {
  // The only marker left is number 0, the one that stays hidden because it sits in the muzzle.
  fire->numOfTrajectoryPoints = 1;
  fire->aim();
  ASSERT_EQ(rig()->childCount(), 1);
  EXPECT_FALSE(rig()->child(0)->getComponent<render::MeshRenderer>()->enabled());
}

TEST_F(FireAimTest, AimingAgainReplacesTheRig) {
  fire->aim();
  const Ref<SceneObject> first = rig();
  frames(1);
  fire->aim();
  // The second call comes within the same frame, so it also has to replace a rig that has not yet
  // lived through a frame. Afterwards only "Tip" and the newest rig may remain.
  fire->aim();
  frames(1);
  EXPECT_FALSE(first);
  ASSERT_EQ(muzzle->childCount(), 2);
  EXPECT_EQ(muzzle->child(1), rig());
  EXPECT_EQ(muzzle->child(0)->name(), "Tip");
  EXPECT_EQ(rig()->childCount(), 10);
}

TEST_F(FireAimTest, NoRigInPlayOrWithoutAimMode) {
  struct Case {
    const char* name;
    bool aimAds;
    bool gameEnded;
  };
  // Each row breaks just one of the two conditions, so neither is enough alone; the single child
  // left is the muzzle's own "Tip".
  for (const Case& c : std::vector<Case>{{"tap mode", false, true}, {"in play", true, false}}) {
    SCOPED_TRACE(c.name);
    screen->aim_ads = c.aimAds;
    manager->GameEnded = c.gameEnded;
    fire->aim();
    EXPECT_EQ(muzzle->childCount(), 1);
    EXPECT_FALSE(fire->temp_aim);
    EXPECT_TRUE(aimButton->activeSelf());
  }
}

// Each case drags finger 0 by 50 pixels (5 degrees of "Mouse X") in the step that checks the cone.
TEST_F(FireAimTest, ARigOutsideTheConeSnapsBackInPlayAndThatStepDoesNotTurn) {
  struct Case {
    const char* name;
    float yaw;
    bool inPlay;
    float expected;
  };
  // The angle is measured from the right axis as 90 minus the yaw: yaw 60 gives 30, yaw -60 gives
  // 150 and yaw 90 gives 0. A snap ends at 44.9 and not 49.9, because the 5 degrees of drag are
  // dropped in that step; inside the cone they count, 30 + 5 = 35. Out of play the rig stays put,
  // though the angle is still measured.
  const std::vector<Case> cases = {
      {"too far right", 60.0f, true, 44.9f},
      {"too far left", -60.0f, true, -44.9f},
      {"inside: the drag turns it", 30.0f, true, 35.0f},
      {"along the right axis: angle 0 is left alone", 90.0f, true, 90.0f},
      {"outside but not in play", 60.0f, false, 60.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rigInPlayWithFingerAt(screenCentre);
    manager->GameEnded = !c.inPlay;
    rig()->setLocalEulerAngles({0.0f, c.yaw, 0.0f});
    press(screenCentre + glm::vec2(50.0f, 0.0f));
    frames(1);
    EXPECT_NEAR(yaw(), c.expected, 1e-3f);
    EXPECT_NEAR(fire->angle, 90.0f - c.yaw, 1e-3f) << "measured before the clamp";
    lift();
    frames(1);
  }
}

TEST_F(FireAimTest, ADragTurnsTheRigByMouseXOnlyWithOneFingerOnSomething) {
  struct Case {
    const char* name;
    glm::vec2 from;
    bool secondFinger;
    float expected;
  };
  const std::vector<Case> cases = {
      {"one finger", screenCentre, false, 5.0f},
      {"a ray into the sky", intoTheSky, false, 0.0f},
      {"two fingers", screenCentre, true, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rigInPlayWithFingerAt(c.from);
    if (c.secondFinger) {
      // The second finger gets a frame of its own before finger 0 moves, so the rig's standstill
      // comes from the number of touches and not from a touch that has just begun.
      pressTwo(c.from, nearHorizon);
      frames(1);
      pressTwo(c.from + glm::vec2(50.0f, 0.0f), nearHorizon);
    } else {
      press(c.from + glm::vec2(50.0f, 0.0f));
    }
    frames(1);
    EXPECT_NEAR(yaw(), c.expected, 1e-3f);
    lift();
    frames(1);
  }
}

TEST_F(FireAimTest, TapModeNeverSteers) {
  rigInPlayWithFingerAt(screenCentre);
  screen->aim_ads = false;
  // Yaw 60 lies outside the cone, so either kind of steering would show: a snap would give 44.9
  // and the drag 65.
  rig()->setLocalEulerAngles({0.0f, 60.0f, 0.0f});
  press(screenCentre + glm::vec2(50.0f, 0.0f));
  frames(1);
  EXPECT_NEAR(yaw(), 60.0f, 1e-3f);
}

// The rig turns in physics steps, which do not line up with frames: a 300-pixel drag over half a
// second turns it by the same 30 degrees (0.1 a pixel) at every frame rate.
TEST_F(FireAimTest, ADragTurnsTheRigByTheSameAngleAtEveryFrameRate) {
  const glm::vec2 from = screenCentre - glm::vec2(150.0f, 0.0f);
  for (const int fps : {30, 60, 120, 144}) {
    SCOPED_TRACE(std::to_string(fps) + " fps");
    rigInPlayWithFingerAt(from);
    const float frameTime = 1.0f / static_cast<float>(fps);
    // Half a second of dragging, then a tenth of a second held still before the finger lifts.
    for (int frame = 1; frame <= fps * 6 / 10; ++frame) {
      const float along = std::min(1.0f, static_cast<float>(frame) * frameTime / 0.5f);
      press(from + glm::vec2(300.0f * along, 0.0f));
      // The engine is stepped directly because frames() would advance by 0.02 s, one physics step
      // per frame. At 30 fps a frame can hold two steps and at 144 fps several frames share one,
      // so movement must be neither counted twice nor lost.
      engine.runFrame(frameTime);
    }
    EXPECT_NEAR(yaw(), 30.0f, 1e-3f);
    lift();
    frames(1);
  }
}

}  // namespace
}  // namespace topple::shootingtest
