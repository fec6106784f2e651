/*
 * Exercises rigid bodies through the fixture's engine: frozen axes, kinematic motion, forces,
 * gravity, parenting, sleep, drag and destruction. The tests write to a body or its object between
 * steps, run a number of 0.02 s steps, then compare the pose or velocity with a value worked out
 * by hand. Exact comparisons are used where nothing may move at all, and tolerances where the
 * solver's stepping or contact handling shows in the result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/physics_test_fixture.h"
#include "platform/physics/sphere_collider.h"

namespace topple::physicstest {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, FrozenAxesHoldUnderGravityAndImpacts) {
  floor();
  SceneObject* hanging = box("Hanging", {-6.0f, 5.0f, 0.0f}, false);
  hanging->getComponent<Rigidbody>()->setConstraints(Rigidbody::FreezePositionY);
  SceneObject* target = box("Target", {0.0f, 0.5f, 0.0f}, false);
  // Y and z stay free, so the target still rests on the floor by contact, but a hit along x may
  // neither shift nor turn it.
  target->getComponent<Rigidbody>()->setConstraints(Rigidbody::FreezePositionX | Rigidbody::FreezeRotation);
  // Placed 0.3 off the target's centre in both y and z, so the impact would spin the target if its
  // rotation were not frozen.
  SceneObject* projectile = box("Projectile", {-3.0f, 0.8f, 0.3f}, false);
  steps(1);
  projectile->getComponent<Rigidbody>()->setVelocity({20.0f, 0.0f, 0.0f});
  steps(60);

  EXPECT_EQ(hanging->position().y, 5.0f);
  EXPECT_EQ(target->position().x, 0.0f);
  EXPECT_EQ(target->rotation(), glm::quat(1, 0, 0, 0));
  // Two half widths of 0.5 put the centres 1 apart when the faces touch, and the target stays at x
  // = 0.
  EXPECT_NEAR(projectile->position().x, -1.0f, 0.05f) << "stopped against the target";
  // A velocity set directly loses its frozen components too.
  target->getComponent<Rigidbody>()->setVelocity({5.0f, 0.0f, 2.0f});
  EXPECT_EQ(target->getComponent<Rigidbody>()->velocity(), glm::vec3(0.0f, 0.0f, 2.0f));
  target->getComponent<Rigidbody>()->setAngularVelocity({1.0f, 1.0f, 1.0f});
  EXPECT_EQ(target->getComponent<Rigidbody>()->angularVelocity(), glm::vec3(0.0f));
}

TEST_F(RigidbodyTest, AKinematicBodyMovedByCodePushesADynamicOne) {
  floor();
  SceneObject* pusher = box("Pusher", {-2.0f, 0.5f, 0.0f}, false);
  pusher->getComponent<Rigidbody>()->setKinematic(true);
  SceneObject* pushed = box("Pushed", {0.0f, 0.5f, 0.0f}, false);
  for (int i = 0; i < 60; ++i) {
    pusher->setPosition(pusher->position() + glm::vec3(0.05f, 0.0f, 0.0f));
    steps(1);
  }
  // Sixty moves of 0.05 add 3 to the starting x of -2.
  EXPECT_NEAR(pusher->position().x, 1.0f, 1e-4f) << "a kinematic body goes only where code puts it";
  // With the pusher at x = 1, a unit box in front of it must be centred near 2. The bound leaves
  // 0.1 for overlap at the contact.
  EXPECT_GT(pushed->position().x, 1.9f);
}

TEST_F(RigidbodyTest, ForcesAndImpulsesChangeVelocityByTheirKind) {
  struct Case {
    const char* name;
    ForceMode mode;
    float expected;  // velocity after one step: 6 N or 6 N s on a mass of 2, no gravity
  };
  for (const Case& c : {Case{"impulse: at once", ForceMode::Impulse, 3.0f},
                        Case{"force: over the next step", ForceMode::Force, 6.0f * step / 2.0f}}) {
    SCOPED_TRACE(c.name);
    SceneObject* object = box(c.name, {0.0f, 10.0f, 0.0f}, false);
    auto* body = configure(object->getComponent<Rigidbody>(), {{"mass", 2.0}, {"useGravity", false}});
    steps(1);
    body->addForce({6.0f, 0.0f, 0.0f}, c.mode);
    // A force acts during the step, so the velocity before stepping is checked for the impulse
    // case alone.
    if (c.mode == ForceMode::Impulse) {
      EXPECT_NEAR(body->velocity().x, c.expected, 1e-6f) << "an impulse changes velocity at once";
    }
    steps(1);
    EXPECT_NEAR(body->velocity().x, c.expected, 1e-6f);
    steps(1);
    EXPECT_NEAR(body->velocity().x, c.expected, 1e-6f) << "a force lasts one step";
  }
}

TEST_F(RigidbodyTest, GravityAndKinematicSwitchAtRunTime) {
  SceneObject* object = box("Box", {0.0f, 10.0f, 0.0f}, false);
  auto* body = object->getComponent<Rigidbody>();
  body->setUseGravity(false);
  steps(20);
  EXPECT_EQ(object->position().y, 10.0f);
  body->setUseGravity(true);
  steps(20);
  // The formula gives a fall of 0.785 in 0.4 s. Bullet updates velocity before position, which
  // makes the stepped fall about 0.824, still inside the tolerance.
  EXPECT_NEAR(object->position().y, 10.0f - 0.5f * 9.81f * 0.4f * 0.4f, 0.05f);

  body->setKinematic(true);
  steps(1);
  // Read one step after the switch, so that the exact comparison below starts from a pose already
  // held as kinematic.
  const float held = object->position().y;
  steps(20);
  EXPECT_EQ(object->position().y, held);
  body->setKinematic(false);
  steps(20);
  // Twenty steps from rest drop the box about 0.8, just over the 0.7 required.
  EXPECT_LT(object->position().y, held - 0.7f) << "falls again, from rest";
}

// The finish line slides as a kinematic body moved by code, then is released: it must not fly off
// with the speed Bullet derived from the slide.
TEST_F(RigidbodyTest, AKinematicBodyMovedByCodeStartsAtRestWhenItTurnsDynamic) {
  SceneObject* object = box("Slider", {0.0f, 10.0f, 0.0f}, false);
  auto* body = object->getComponent<Rigidbody>();
  body->setKinematic(true);
  body->setUseGravity(false);
  steps(1);
  for (int i = 0; i < 10; ++i) {
    // Each step covers 0.4 units, a slide at 20 units per second. That is the speed the body would
    // keep if it were carried over on release.
    object->setPosition(object->position() + glm::vec3(0.0f, 0.0f, 20.0f * step));
    steps(1);
  }
  body->setKinematic(false);
  steps(1);
  EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
  EXPECT_EQ(body->angularVelocity(), glm::vec3(0.0f));
  const float released = object->position().z;
  steps(10);
  EXPECT_EQ(object->position().z, released) << "nothing moves it once released without gravity";
}

TEST_F(RigidbodyTest, ABodyUnderAParentLandsInWorldSpaceAndFollowsTheParentMovedByCode) {
  floor();
  SceneObject* container = engine.createObject("Container");
  container->setPosition({3.0f, 2.0f, -1.0f});
  container->setLocalEulerAngles({0.0f, 30.0f, 0.0f});
  SceneObject* object = box("Box", {0.0f, 0.0f, 0.0f}, false);
  // The world pose is written after parenting, so the box starts at (0, 3, 0) unrotated despite
  // the container's offset and 30 degree turn.
  object->setParent(container);
  object->setPosition({0.0f, 3.0f, 0.0f});
  object->setRotation(glm::quat(1, 0, 0, 0));
  // Two seconds are ample: the fall of 2.5 to the floor takes about 0.7 s.
  steps(100);
  EXPECT_NEAR(glm::distance(object->position(), glm::vec3(0.0f, 0.5f, 0.0f)), 0.0f, 0.01f);

  container->setPosition(container->position() + glm::vec3(2.0f, 3.0f, 0.0f));
  // Checked before any step runs: moving the container must move the child's world position at
  // once, from y 0.5 to 3.5.
  EXPECT_NEAR(glm::distance(object->position(), glm::vec3(2.0f, 3.5f, 0.0f)), 0.0f, 0.01f);
  steps(100);
  EXPECT_NEAR(glm::distance(object->position(), glm::vec3(2.0f, 0.5f, 0.0f)), 0.0f, 0.01f)
      << "teleported with its parent, then fell from there";
}

TEST_F(RigidbodyTest, AFastBodyDestroyedJustBeforeItHitsLeavesNothingBehind) {
  // Continuous collision leaves a predicted contact with the wall ahead until the next step; the
  // body must not be freed under it (an address sanitizer build sees the difference).
  SceneObject* wall = engine.createObject("Wall");
  wall->setPosition({0.0f, 0.0f, 5.0f});
  wall->addComponent<BoxCollider>();
  // The shot has no listener, so the wall's listener is what would record a hit in the log.
  wall->addComponent<ContactListener>();
  SceneObject* shot = engine.createObject("Shot");
  configure(shot->addComponent<Rigidbody>(), {{"continuousCollision", true}, {"useGravity", false}});
  configure(shot->addComponent<SphereCollider>(), {{"radius", 0.2}});
  shot->getComponent<Rigidbody>()->setVelocity({0.0f, 0.0f, 40.0f});
  // Guards the loop and the final check, because the raw pointer must not be used once the object
  // has been destroyed.
  const Ref<SceneObject> shotRef = shot;
  while (shotRef && shot->position().z < 3.5f) steps(1);
  ASSERT_TRUE(shotRef);
  // At 0.8 per step the ball passes 3.2 and stops the loop near z = 4.0. Its front is then about
  // 0.3 from the wall face at 4.5, so the next step would have reached it.
  engine.destroy(shot);
  steps(5);
  EXPECT_FALSE(shotRef);
  EXPECT_TRUE(take().empty()) << "it never reached the wall";
}

TEST_F(RigidbodyTest, ASleepingBodyWakesWhenWrittenTo) {
  floor();
  SceneObject* object = box("Box", {0.0f, 0.5f, 0.0f}, false);
  auto* body = object->getComponent<Rigidbody>();
  // Four simulated seconds at rest, long enough for Bullet to put the body to sleep.
  steps(200);
  ASSERT_TRUE(body->isSleeping());
  body->setVelocity({0.0f, 5.0f, 0.0f});
  EXPECT_FALSE(body->isSleeping());
  steps(5);
  // In 0.1 s the box rises 0.5 less about 0.06 lost to gravity, reaching roughly 0.94. A body left
  // asleep would stay at 0.5.
  EXPECT_GT(object->position().y, 0.9f);
}

TEST_F(RigidbodyTest, DragSlowsVelocityExponentially) {
  SceneObject* object = engine.createObject("Box");
  object->addComponent<BoxCollider>();
  auto* body = configure(object->addComponent<Rigidbody>(), {{"drag", 1.0}, {"useGravity", false}});
  steps(1);
  body->setVelocity({10.0f, 0.0f, 0.0f});
  steps(50);
  // Fifty steps make one second, so a drag of 1 leaves 10/e, about 3.68. Multiplying by 0.98 in
  // each step would give 3.64, which the tolerance also accepts.
  EXPECT_NEAR(body->velocity().x, 10.0f * std::exp(-1.0f), 0.05f);
}

}  // namespace
}  // namespace topple::physicstest
