/*
 * Casts rays into small scenes of unit boxes and checks which collider is reported, and where. The
 * scenes are stepped once before the first ray, and the result converts to false when nothing was
 * hit. The rays cover triggers, disabled colliders, a zero direction and a collider on a child
 * object.
 */
#include <gtest/gtest.h>

#include "platform/physics/physics_test_fixture.h"

namespace topple::physicstest {
namespace {

using RaycastTest = PhysicsTest;

// Without a Rigidbody the box stays where it is placed, so the expected hit points follow directly
// from its position and half size of 0.5.
SceneObject* staticBox(Engine& engine, const char* name, glm::vec3 position, bool trigger = false) {
  SceneObject* object = engine.createObject(name);
  object->setPosition(position);
  object->addComponent<BoxCollider>()->setTrigger(trigger);
  return object;
}

TEST_F(RaycastTest, TheRayHitsTheNearestColliderTriggersIncluded) {
  SceneObject* wall = staticBox(engine, "Wall", {0.0f, 0.0f, 5.0f});
  SceneObject* zone = staticBox(engine, "Zone", {0.0f, 0.0f, 3.0f}, true);
  staticBox(engine, "Behind", {0.0f, 0.0f, 8.0f});
  steps(1);

  const auto hit = world.raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f});  // any length of direction
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, zone->getComponent<BoxCollider>());
  // The trigger's near face is at 3 - 0.5 = 2.5. Distance is in world units, not in multiples of
  // the direction, which would have given 1.25.
  EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);
  EXPECT_NEAR(glm::distance(hit->point, glm::vec3(0.0f, 0.0f, 2.5f)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(hit->normal, glm::vec3(0.0f, 0.0f, -1.0f)), 0.0f, 1e-4f);

  // Far away counts too: the length is unlimited.
  const auto far = world.raycast({0.0f, 0.0f, -50000.0f}, {0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(far);
  EXPECT_EQ(far->collider, zone->getComponent<BoxCollider>());

  // A collider that left is looked past at once, before the next step drops its shape.
  zone->getComponent<BoxCollider>()->setEnabled(false);
  const auto past = world.raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(past);
  EXPECT_EQ(past->collider, wall->getComponent<BoxCollider>());
}

TEST_F(RaycastTest, NothingIsHitWithoutACollider) {
  staticBox(engine, "Wall", {0.0f, 0.0f, 5.0f});
  steps(1);
  // The wall spans z 4.5 to 5.5, so a ray going straight up and one going towards -z both miss it.
  EXPECT_FALSE(world.raycast({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}));
  EXPECT_FALSE(world.raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}));
  EXPECT_FALSE(world.raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f})) << "no direction";
}

TEST_F(RaycastTest, ARayNamesTheChildColliderOfACompoundBody) {
  SceneObject* body = engine.createObject("Body");
  body->addComponent<Rigidbody>()->setKinematic(true);
  body->addComponent<BoxCollider>();
  SceneObject* arm = engine.createObject("Arm", body);
  arm->setLocalPosition({3.0f, 0.0f, 0.0f});
  auto* armCollider = arm->addComponent<BoxCollider>();
  steps(1);
  // The arm covers x from 2.5 to 3.5 and the parent's own box -0.5 to 0.5, so this ray can meet
  // just the arm. The hit must name the arm's collider, although the Rigidbody sits on the parent.
  const auto hit = world.raycast({3.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, armCollider);
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace topple::physicstest
