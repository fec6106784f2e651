/*
 * Checks the line that trails the gun's muzzle and takes health when a box reaches it. Most tests
 * call the contact handler directly with a hand-made contact, so they control exactly what touches
 * the line and can look at the struck box before the frame ends; one test drives a real box into
 * it through physics. Damage flows from the number in the box's tag to the game manager's health,
 * the health bar and the crash animation, and at zero health to the end of the run. A contact also
 * runs the check that releases the finish line when the container is empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course/control_line.h"
#include "course/course_test_fixture.h"

namespace topple::coursetest {
namespace {

// The scene's control line, with the muzzle at the origin and the line 5 behind it.
class ControlLineTest : public CourseTest {
 protected:
  ControlLineTest() : CourseTest({.gun = false, .controlLine = true, .shooterTemplates = false}) {
    muzzle = scene().muzzle;
    muzzle->setLocalPosition(glm::vec3(0.0f));
    lineObject = scene().controlLineObject;
    // With the muzzle at z = 0 this is already the trailing distance, so the line has no way to go
    // until a test moves the muzzle.
    lineObject->setLocalPosition({1.0f, 2.0f, -5.0f});
    line = scene().controlLine;
  }

  SceneObject* muzzle = nullptr;
  SceneObject* lineObject = nullptr;
  ControlLine* line = nullptr;
};

TEST_F(ControlLineTest, TakesTheCrashScreensAnimatorAtCreation) {
  EXPECT_EQ(line->crashScreenAnimator.get(), crashAnimator);
}

TEST_F(ControlLineTest, TrailsTheMuzzleFiveBehindAtNoMoreThanTenPerSecond) {
  // The goal is 20 - 5 = 15, which is 20 away from -5. At 10 per second the first 50 frames reach
  // 5 and the next 50 reach 15. The muzzle's new x and y must not carry over to the line.
  muzzle->setLocalPosition({7.0f, 9.0f, 20.0f});
  frames(50);
  EXPECT_NEAR(lineObject->localPosition().z, 5.0f, 1e-3f) << "10 of the 20 to go after a second";
  frames(50);
  EXPECT_NEAR(lineObject->localPosition().z, 15.0f, 1e-4f) << "caught up, no overshoot";
  EXPECT_EQ(lineObject->localPosition().x, 1.0f);
  EXPECT_EQ(lineObject->localPosition().y, 2.0f);
  muzzle->setLocalPosition({0.0f, 0.0f, 19.0f});
  // Going back from 15 to 14 at 10 per second takes 0.1 s, exactly these 5 frames.
  frames(5);
  EXPECT_NEAR(lineObject->localPosition().z, 14.0f, 1e-4f) << "follows back as well";
}

TEST_F(ControlLineTest, AHitLowersHealthByTheTaggedPercentAndRemovesTheBox) {
  struct Case {
    std::string tag;
    bool preLevelShown;
    float health;
    bool crash;
    std::string lastDamage;
    bool removed;
  };
  // Health is a fraction and the tag holds a percent, so "Death_25" gives 1 - 0.25 = 0.75. A
  // suffix that is no number, as in "Death_x", costs nothing but is still recorded as the last
  // damage. The pre-level screen holds back only the crash animation, not the damage.
  const std::vector<Case> cases = {
      {.tag = "Death_25", .preLevelShown = false, .health = 0.75f, .crash = true, .lastDamage = "25", .removed = true},
      {.tag = "Death_25", .preLevelShown = true, .health = 0.75f, .crash = false, .lastDamage = "25", .removed = true},
      {.tag = "Death_0", .preLevelShown = false, .health = 1.0f, .crash = false, .lastDamage = "0", .removed = true},
      {.tag = "Death_x", .preLevelShown = false, .health = 1.0f, .crash = false, .lastDamage = "x", .removed = true},
      {.tag = "Diamond",
       .preLevelShown = false,
       .health = 1.0f,
       .crash = false,
       .lastDamage = "unset",
       .removed = true},
      {.tag = "block", .preLevelShown = false, .health = 1.0f, .crash = false, .lastDamage = "unset", .removed = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag + (c.preLevelShown ? " behind the pre-level screen" : ""));
    // The scene is shared by the cases, so whatever a hit changes is reset, and "unset" shows
    // whether the last damage was written at all.
    gm().health = 1.0f;
    gm().last_object_damage = "unset";
    healthBar->setFillAmount(1.0f);
    crashAnimator->setEnabled(false);
    preLevelScreen->setActive(c.preLevelShown);
    // This idle box keeps the container occupied, so the contacts below do not release the finish
    // line.
    box("Death_10", {0.0f, 0.5f, 60.0f}, boxContainer())->getComponent<Rigidbody>()->setUseGravity(false);
    const int diamonds = gm().main_diamond;
    SceneObject* hit = box(c.tag, {0.0f, 0.5f, -10.0f});
    Ref<SceneObject> hitRef = hit;

    // The handler only schedules the removal, so the box can still be inspected until the next
    // frame runs.
    line->onContactBegin(contactWith(hit));
    EXPECT_FLOAT_EQ(gm().health, c.health);
    EXPECT_FLOAT_EQ(healthBar->fillAmount(), c.health);
    EXPECT_EQ(crashPlayed(), c.crash);
    EXPECT_EQ(gm().last_object_damage, c.lastDamage);
    EXPECT_EQ(gm().main_diamond, diamonds) << "nothing is paid at the line";
    // Every "Death" tag counts here, including those that cost no health, such as "Death_0".
    const bool hurt = c.tag.starts_with("Death");
    EXPECT_EQ(hit->getComponent<MeshCollider>()->isTrigger(), hurt) << "a box falls through the line";
    EXPECT_FALSE(outOfHealthPanel->activeSelf());
    frames(1);
    EXPECT_EQ(!hitRef, c.removed);
    engine.destroy(boxContainer()->child(0));
    if (hitRef) engine.destroy(hitRef.get());
    frames(1);
  }
}

TEST_F(ControlLineTest, FourQuarterHitsEndTheRunInACrashWithTheOutOfHealthPanel) {
  for (int i = 0; i < 4; ++i) {
    // Tested before each hit, so the run must survive three hits (1 - 3 * 0.25 = 0.25) and end on
    // the fourth.
    EXPECT_FALSE(gm().GameEnded) << "hit " << i;
    line->onContactBegin(contactWith(box("Death_25", {0.0f, 0.5f, -10.0f})));
  }
  EXPECT_FLOAT_EQ(gm().health, 0.0f);
  EXPECT_FLOAT_EQ(healthBar->fillAmount(), 0.0f);
  EXPECT_TRUE(outOfHealthPanel->activeSelf());
  EXPECT_TRUE(gm().GameEnded);
  EXPECT_EQ(engine.time().timeScale, 0.0f);
  EXPECT_TRUE(gm().bsl.get()->activeSelf()) << "the continue offer";
}

TEST_F(ControlLineTest, HealthMayFallBelowZeroWhileTheBarStopsAtEmpty) {
  gm().health = 0.1f;
  healthBar->setFillAmount(0.1f);
  line->onContactBegin(contactWith(box("Death_30", {0.0f, 0.5f, -10.0f})));
  // 0.1 - 0.3 = -0.2 is kept as it is; only the bar is clamped.
  EXPECT_FLOAT_EQ(gm().health, -0.2f);
  EXPECT_EQ(healthBar->fillAmount(), 0.0f);
  EXPECT_TRUE(gm().GameEnded);
}

TEST_F(ControlLineTest, ContactsWhileTheRunIsOverAreIgnoredCheckIncluded) {
  gm().GameEnded = true;
  Ref<SceneObject> hit = box("Death_25", {0.0f, 0.5f, -10.0f});
  line->onContactBegin(contactWith(hit.get()));
  frames(1);
  EXPECT_TRUE(hit);
  EXPECT_FLOAT_EQ(gm().health, 1.0f);
  EXPECT_FALSE(crashPlayed());
  // An empty container would release the line if the check ran, so this shows that the game-over
  // test comes before the check as well as before the damage.
  EXPECT_FALSE(finishLineReleased()) << "the container is empty, yet the check did not run";
}

TEST_F(ControlLineTest, ABoxDrivenIntoTheLineHurtsAndTheNextContactReleasesTheFinishLine) {
  // The box starts level with the line at y = 2 and 4 in front of it. At 10 per second that is at
  // most 0.4 s, or 20 frames, well inside the limit of 50.
  SceneObject* last = box("Death_20", {0.0f, 2.0f, -1.0f}, boxContainer());
  auto* body = last->getComponent<Rigidbody>();
  body->setUseGravity(false);
  frames(1);
  body->setVelocity({0.0f, 0.0f, -10.0f});
  Ref<SceneObject> lastRef = last;
  for (int i = 0; i < 50 && lastRef; ++i) frames(1);
  ASSERT_FALSE(lastRef) << "the line never met the box";
  EXPECT_FLOAT_EQ(gm().health, 0.8f);
  EXPECT_FALSE(finishLineReleased()) << "the box counted until the end of its frame";

  // By now the last box has left the container, so this contact is the first to find it empty.
  line->onContactBegin(contactWith(box("Untagged", {0.0f, 0.5f, -10.0f})));
  EXPECT_TRUE(finishLineReleased());
}

}  // namespace
}  // namespace topple::coursetest
