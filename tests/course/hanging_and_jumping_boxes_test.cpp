/*
 * Checks three obstacles in small physics scenes: a box that jumps after landing on a floor, a
 * rope that drops its box when a contact with it ends, and a zone that throws a box upwards.
 * Components are configured by field name, as level data would do it, and shots are fired as real
 * bodies, so the contact handlers run from physics steps. Since a cut or a throw cannot be undone,
 * the rope and zone tests build a new scene for each tag, while the jumping test clears its
 * objects away between cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "course/jumpin_boxes.h"
#include "course/obstacle_test_fixture.h"
#include "course/rope.h"
#include "course/rope_box_trigger.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/hinge_joint.h"

namespace topple::coursetest {
namespace {

using JumpinBoxesTest = ObstacleTest;

// A dynamic box over a floor of the given tag; a "fire" shot may meet it in the air first.
TEST_F(JumpinBoxesTest, ABoxRisesToItsHeightOnlyOnceItHasLandedOnAFloorAndNeverAfterFire) {
  struct Case {
    const char* name;
    std::string floorTag;
    bool fireFirst;
    bool rises;
  };
  const std::vector<Case> cases = {
      {"lands on a Floor", "Floor", false, true},
      {"lands on something else", "Untagged", false, false},
      {"struck by fire before landing on a Floor", "Floor", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* ground = floor(c.floorTag);
    SceneObject* box = engine.createObject("Jumping");
    box->setTag("Death_10");
    box->setPosition({0.0f, 1.5f, 0.0f});
    box->addComponent<BoxCollider>();
    configure(box->addComponent<Rigidbody>(), {{"constraints", Rigidbody::FreezeRotation}});
    auto* jumping = configure(box->addComponent<JumpinBoxes>(), {{"height", 2}, {"speed", 8}});
    SceneObject* shot = nullptr;
    // The shot covers the 3 units to the box's centre in 0.1 s at 30 per second, while the box is
    // still in the air.
    if (c.fireFirst) shot = projectile("fire", {3.0f, 1.5f, 0.0f}, {-30.0f, 0.0f, 0.0f});
    // The box has to land before its height is recorded, or its starting height of 1.5 would
    // count. That height is also the threshold for a rise, below the configured height of 2.
    steps(60);
    // Under gravity a lifted box sinks back once its fall outruns the lift, lands and rises
    // again: it jumps. Its highest point after it has landed tells whether it rose.
    float highest = 0.0f;
    for (int i = 0; i < 100; ++i) {
      steps(1);
      highest = std::max(highest, box->localPosition().y);
    }
    EXPECT_EQ(jumping->rb.get(), box->getComponent<Rigidbody>()) << "taken at start-up";
    // Landing on a Floor clears the flag even after a fire strike, so the flag alone does not
    // decide whether the box rises.
    EXPECT_EQ(jumping->isair, c.floorTag != "Floor");
    // The body starts with its rotation frozen, and only the strike by fire lifts that constraint.
    EXPECT_EQ(box->getComponent<Rigidbody>()->constraints() == 0, c.fireFirst);
    EXPECT_EQ(highest > 1.5f, c.rises) << highest;
    EXPECT_LE(highest, 2.0f + 1e-4f) << "never above its height";
    // The shot is null in the cases without fire.
    for (SceneObject* o : {ground, box, shot})
      if (o != nullptr) engine.destroy(o);
    steps(1);
  }
}

// A rope of one segment hinged to the world under the object "Rope", holding the box "Hanging"
// below it by a fixed joint, with a trigger zone, a knot and an inactive spare under the rope.
struct RopeScene : ObstacleScene {
  RopeScene() {
    rope = engine.createObject("Rope");
    rope->setPosition({0.0f, 10.0f, 0.0f});
    segment = engine.createObject("Segment", rope);
    segment->setLocalPosition({0.0f, -1.0f, 0.0f});
    segment->addComponent<Rigidbody>();
    configure(segment->addComponent<CapsuleCollider>(), {{"radius", 0.2}, {"height", 2}});
    // The segment's centre is at y = 9, so the anchor one above it lies at y = 10, on the rope
    // object itself. The limits of 5000 are what the cut test compares with to tell whether the
    // hinge was weakened.
    hinge = configure(segment->addComponent<HingeJoint>(),
                      {{"anchor", {0, 1, 0}}, {"axis", {0, 0, 1}}, {"breakForce", 5000}, {"breakTorque", 5000}});
    zone = capsuleUnderRope("Zone", {4.0f, -1.0f, 0.0f});
    zone->setTag("rope_box_trigger");
    zone->getComponent<CapsuleCollider>()->setTrigger(true);
    knot = capsuleUnderRope("Knot", {-4.0f, -1.0f, 0.0f});
    spare = capsuleUnderRope("Spare", {-6.0f, -1.0f, 0.0f});
    spare->setActive(false);

    hanging = engine.createObject("Hanging");
    hanging->setTag("Death_10");
    hanging->setPosition({0.0f, 7.0f, 0.0f});
    hanging->addComponent<BoxCollider>();
    hanging->addComponent<Rigidbody>();
    configure(hanging->addComponent<FixedJoint>(), {{"connectedBody", "Rope/Segment"}});
    // The segment and the hanging box are referred to by name or path, and both exist by the time
    // these fields are set.
    cutter = configure(segment->addComponent<Rope>(), {{"speed", -1000}, {"box", "Hanging"}});
  }

  SceneObject* capsuleUnderRope(const std::string& name, glm::vec3 at) {
    SceneObject* o = engine.createObject(name, rope);
    o->setLocalPosition(at);
    o->addComponent<CapsuleCollider>();
    return o;
  }

  SceneObject* rope = nullptr;
  SceneObject* segment = nullptr;
  SceneObject* zone = nullptr;
  SceneObject* knot = nullptr;
  SceneObject* spare = nullptr;
  SceneObject* hanging = nullptr;
  HingeJoint* hinge = nullptr;
  Rope* cutter = nullptr;
};

class RopeTest : public testing::Test, public RopeScene {};

TEST_F(RopeTest, TheBoxHangsUntilAContactWithTheSegmentEnds) {
  steps(50);
  EXPECT_NEAR(hanging->position().y, 7.0f, 0.05f);
  EXPECT_NE(hanging->getComponent<FixedJoint>(), nullptr);
  // The list is filled by the cut, so an empty one shows that no cut has happened.
  EXPECT_TRUE(cutter->t.empty());
}

TEST(RopeCutTest, TheEndOfAnyContactCutsTheRopeAndOnlyFireWeakensTheHinge) {
  for (const std::string tag : {"fire", "ShooterBullet", "Untagged"}) {
    SCOPED_TRACE(tag);
    RopeScene scene;
    scene.steps(5);
    // A weakened hinge may break and disappear, so it is held through a Ref and examined after
    // every step instead of once at the end.
    const Ref<HingeJoint> hingeRef = scene.hinge;
    // The shot flies at the height of the segment's centre, y = 9, and needs about 0.1 s for the 3
    // units to it.
    SceneObject* shot = scene.projectile(tag, {-3.0f, 9.0f, 0.0f}, {30.0f, 0.0f, 0.0f});
    scene.configure(shot->getComponent<Rigidbody>(), {{"mass", 20}});  // it knocks the rope aside
    bool weakened = false;
    for (int i = 0; i < 40; ++i) {
      scene.steps(1);
      if (hingeRef) weakened = weakened || hingeRef.get()->breakForce() == Rope::weakenedBreakLimit;
    }
    EXPECT_EQ(weakened, tag == "fire");
    if (tag != "fire") {
      ASSERT_TRUE(hingeRef);
      EXPECT_EQ(hingeRef.get()->breakForce(), 5000.0f) << "the level's limits stay";
      EXPECT_EQ(hingeRef.get()->breakTorque(), 5000.0f);
    }
    EXPECT_GT(shot->position().x, 1.0f) << "the shot went through and away";

    // The cut collects the active objects of the rope, then strips the capsules from all of them
    // but the tagged zone. The inactive spare is never collected and so keeps its capsule.
    EXPECT_EQ(scene.cutter->t.size(), 4u) << "the rope, its segment, zone and knot; not the inactive spare";
    EXPECT_EQ(scene.segment->getComponent<CapsuleCollider>(), nullptr);
    EXPECT_EQ(scene.knot->getComponent<CapsuleCollider>(), nullptr);
    EXPECT_NE(scene.zone->getComponent<CapsuleCollider>(), nullptr) << "tagged rope_box_trigger";
    EXPECT_NE(scene.spare->getComponent<CapsuleCollider>(), nullptr);
    EXPECT_EQ(scene.hanging->getComponent<FixedJoint>(), nullptr);
    EXPECT_LT(scene.hanging->position().y, 6.0f) << "released";
    // The shot travels along +x, so a shift to -x cannot come from its impact.
    EXPECT_LT(scene.hanging->position().x, -0.5f) << "pushed along -x by its negative speed";
  }
}

TEST(RopeBoxTriggerTest, AnythingWithTheBoxsTagEnteringThrowsTheBoxStraightUpAtFive) {
  // "Death_20" differs from the target's tag only in its number, so the whole tag has to match,
  // not just the part before the underscore.
  for (const std::string tag : {"Death_10", "Death_20", "Untagged"}) {
    SCOPED_TRACE(tag);
    ObstacleScene scene;
    scene.floor("Untagged");
    SceneObject* target = scene.engine.createObject("Target");
    target->setTag("Death_10");
    target->setPosition({5.0f, 0.5f, 0.0f});
    target->addComponent<BoxCollider>();
    target->addComponent<Rigidbody>();
    SceneObject* zone = scene.engine.createObject("Zone");
    zone->setPosition({0.0f, 3.0f, 0.0f});
    zone->setLocalScale(glm::vec3(2.0f));
    zone->addComponent<BoxCollider>()->setTrigger(true);
    auto* thrower = scene.configure(zone->addComponent<rope_box_trigger>(), {{"go", "Target"}});
    // These steps let the component look up the target's body before anything enters the zone.
    scene.steps(5);
    ASSERT_EQ(thrower->rb.get(), target->getComponent<Rigidbody>()) << "taken at start-up";
    // The projectile crosses the zone 5 units away from the target, so any movement of the target
    // comes from the trigger and not from a collision.
    scene.projectile(tag, {-4.0f, 3.0f, 0.0f}, {20.0f, 0.0f, 0.0f});
    float fastestRise = 0.0f;
    for (int i = 0; i < 30; ++i) {
      scene.steps(1);
      // Gravity slows the target right after the throw, so the highest speed over all steps is
      // kept; the speed at the end would be lower.
      fastestRise = std::max(fastestRise, target->getComponent<Rigidbody>()->velocity().y);
    }
    const bool thrown = tag == "Death_10";
    EXPECT_NEAR(fastestRise, thrown ? rope_box_trigger::throwSpeed : 0.0f, 1e-3f);
    // With x, z and all rotation frozen, the vertical is the only direction left, which is why x
    // must still be 5 at the end. A target that was not thrown keeps its constraints at 0.
    const std::int32_t held = Rigidbody::FreezePositionX | Rigidbody::FreezePositionZ | Rigidbody::FreezeRotation;
    EXPECT_EQ(target->getComponent<Rigidbody>()->constraints(), thrown ? held : 0);
    if (thrown) {
      EXPECT_GT(target->position().y, 1.0f);
    }
    EXPECT_FLOAT_EQ(target->position().x, 5.0f);
  }
}

}  // namespace
}  // namespace topple::coursetest
