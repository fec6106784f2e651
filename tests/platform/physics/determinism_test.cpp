/*
 * Runs one physics scene twice, each time in its own engine, and requires identical results down
 * to the last bit. The scene function builds the pile, steps it, and copies poses and contact
 * events into a plain value, so nothing in the result refers to the engine that made it. The
 * listeners write through one static log pointer, so runs must follow one another and not overlap.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/physics/physics_test_fixture.h"
#include "platform/physics/sphere_collider.h"

namespace topple::physicstest {
namespace {

struct Outcome {
  std::vector<glm::vec3> positions;
  std::vector<glm::quat> rotations;
  EventLog events;
};

// A pyramid of boxes on a floor, knocked over by a fast ball, in a fresh engine.
Outcome runScene(int stepCount) {
  EventLog events;
  ContactListener::log = &events;
  Outcome outcome;
  {
    Engine engine;
    engine.addSystem(std::make_unique<PhysicsWorld>());
    SceneObject* floor = engine.createObject("Floor");
    floor->setPosition({0.0f, -0.5f, 0.0f});
    floor->setLocalScale({30.0f, 1.0f, 30.0f});
    floor->addComponent<BoxCollider>();
    std::vector<SceneObject*> boxes;
    for (int row = 0; row < 5; ++row) {
      for (int i = 0; i < 5 - row; ++i) {
        SceneObject* box = engine.createObject("Box" + std::to_string(boxes.size()));
        // Columns are 1.05 apart and each row shifts by half of that, 0.525, so a box straddles
        // the two below it.
        box->setPosition(
            {static_cast<float>(i) * 1.05f + static_cast<float>(row) * 0.525f, 0.5f + static_cast<float>(row), 0.0f});
        box->addComponent<Rigidbody>();
        box->addComponent<BoxCollider>();
        box->addComponent<ContactListener>();
        boxes.push_back(box);
      }
    }
    SceneObject* ball = engine.createObject("Ball");
    ball->setPosition({2.0f, 1.5f, -6.0f});
    ball->addComponent<Rigidbody>();
    ball->addComponent<SphereCollider>();
    // This frame counts towards stepCount, which is why the loop below starts at 1.
    engine.runFrame(0.02f);
    ball->getComponent<Rigidbody>()->setVelocity({0.0f, 0.0f, 30.0f});
    for (int i = 1; i < stepCount; ++i) engine.runFrame(0.02f);
    boxes.push_back(ball);
    for (SceneObject* o : boxes) {
      outcome.positions.push_back(o->position());
      outcome.rotations.push_back(o->rotation());
    }
  }
  // The engine is already gone here, so its listeners had a live log for their whole life. The
  // pointer must be cleared before the local log dies.
  ContactListener::log = nullptr;
  outcome.events = events;
  return outcome;
}

TEST(PhysicsDeterminism, TwoFreshEnginesRunningTheSameSceneEndBitForBitAlike) {
  const Outcome first = runScene(300);
  const Outcome second = runScene(300);
  ASSERT_EQ(first.positions.size(), second.positions.size());
  // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 would count as different.
  EXPECT_EQ(std::memcmp(first.positions.data(), second.positions.data(), first.positions.size() * sizeof(glm::vec3)),
            0);
  EXPECT_EQ(std::memcmp(first.rotations.data(), second.rotations.data(), first.rotations.size() * sizeof(glm::quat)),
            0);
  EXPECT_EQ(first.events, second.events);
  EXPECT_GT(first.events.size(), 15u) << "the ball knocked boxes about";
  // Rows of 5, 4, 3, 2 and 1 make 15 boxes, so index 14 is the top one, placed at 0.5 + 4 = 4.5.
  // The ball follows at index 15.
  EXPECT_NE(first.positions[14].y, 4.5f) << "the top box fell";
}

}  // namespace
}  // namespace topple::physicstest
