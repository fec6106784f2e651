/*
 * Finds out what shape and body each collider gives its object by running the physics and reading
 * where things come to rest or where a ray hits. The floor's top is at y = 0, so a resting height
 * is the distance from an object's origin down to the bottom of its shape. Several tests let the
 * scene run first and then change a scale, a parent or a component, so that the collider has to be
 * updated and not just built; the steps after the change let the bodies settle again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_test_fixture.h"
#include "platform/physics/sphere_collider.h"

namespace topple::physicstest {
namespace {

using ColliderTest = PhysicsTest;

// Returns a setup step that gives an object a MeshFilter with the named mesh and then the
// MeshCollider that takes its shape from it. The lambda keeps only the pointer to the name, so the
// name must outlive it, as the string literals passed here do.
std::function<void(ColliderTest&, SceneObject*)> meshCollider(const char* mesh) {
  return [mesh](ColliderTest& t, SceneObject* o) {
    t.configure(o->addComponent<render::MeshFilter>(), {{"mesh", mesh}});
    o->addComponent<MeshCollider>();
  };
}

TEST_F(ColliderTest, EachShapeRestsOnTheFloorAtItsOwnHeight) {
  struct Case {
    const char* name;
    std::function<void(ColliderTest&, SceneObject*)> shape;
    float restingY;  // of the object's origin
  };
  // Each height follows from the shape: a box 2 high rests at 1, and a unit box moved up by 0.5
  // has its bottom at the origin and rests at 0.
  const std::vector<Case> cases = {
      {"box",
       [](ColliderTest& t, SceneObject* o) {
         t.configure(o->addComponent<BoxCollider>(), {{"size", {1, 2, 1}}});
       },
       1.0f},
      {"box off centre",
       [](ColliderTest& t, SceneObject* o) {
         t.configure(o->addComponent<BoxCollider>(), {{"center", {0, 0.5, 0}}});
       },
       0.0f},
      {"box on a scaled object",
       [](ColliderTest&, SceneObject* o) {
         o->setLocalScale({1.0f, 3.0f, 1.0f});
         o->addComponent<BoxCollider>();
       },
       1.5f},
      {"sphere",
       [](ColliderTest& t, SceneObject* o) {
         t.configure(o->addComponent<SphereCollider>(), {{"radius", 0.3}});
       },
       0.3f},
      {"sphere under a stretched scale keeps round at the largest factor",
       [](ColliderTest&, SceneObject* o) {
         // The largest factor, 2, applies to the default radius of 0.5 in every direction, which
         // gives 1.0 although y is not stretched.
         o->setLocalScale({2.0f, 1.0f, 1.0f});
         o->addComponent<SphereCollider>();
       },
       1.0f},
      {"upright capsule",
       [](ColliderTest& t, SceneObject* o) {
         // The height of 3 includes the round ends, so the capsule rests at 1.5; with the ends
         // added on top it would be 1.75.
         t.configure(o->addComponent<CapsuleCollider>(), {{"radius", 0.25}, {"height", 3.0}});
       },
       1.5f},
      {"capsule lying along x",
       [](ColliderTest& t, SceneObject* o) {
         // Direction 0 lays the long axis along x, so only the radius is left below the origin.
         t.configure(o->addComponent<CapsuleCollider>(), {{"radius", 0.25}, {"height", 3.0}, {"direction", 0}});
       },
       0.25f},
      {"convex hull of the box mesh, margin included", meshCollider("Box"), 0.5f},
      {"convex hull of the prism mesh", meshCollider("Prism"), 0.5f},
      {"convex hull on a half-scale object: the margin does not scale",
       [](ColliderTest& t, SceneObject* o) {
         o->setLocalScale(glm::vec3(0.5f));
         meshCollider("Box")(t, o);
       },
       0.25f},
  };
  floor();
  std::vector<SceneObject*> objects;
  for (const Case& c : cases) {
    SceneObject* object = engine.createObject(c.name);
    // The list's size is the index of the object being made, so they stand 3 apart from x = -15
    // on: clear of each other, even the capsule lying 3 long, and within the floor's 40.
    object->setPosition({-15.0f + 3.0f * static_cast<float>(objects.size()), 3.0f, 0.0f});
    // Without rotation no shape can tip or roll, so the height is read in the pose it was dropped
    // in.
    configure(object->addComponent<Rigidbody>(), {{"constraints", Rigidbody::FreezeRotation}});
    c.shape(*this, object);
    objects.push_back(object);
  }
  // 150 steps of 0.02 s are 3 s, enough for the drop from y = 3 to come to rest.
  steps(150);
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_NEAR(objects[i]->position().y, cases[i].restingY, 0.005f) << cases[i].name;
}

TEST_F(ColliderTest, AMeshColliderWithoutAMeshFilterIsAFaultOfItsFileAndTakesNoPart) {
  floor();
  SceneObject* object = engine.createObject("Hull");
  object->setPosition({0.0f, 2.0f, 0.0f});
  object->addComponent<Rigidbody>();
  auto* collider = object->addComponent<MeshCollider>();
  const auto faults = collider->contentFaults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].message.find("MeshFilter"), std::string::npos);
  std::vector<std::string> said;
  // The sink writes to a local list, so the previous one is put back right after the steps and
  // before any assertion that could leave the test early.
  const log::Sink previous = log::setSink([&](log::Level, std::string_view line) { said.emplace_back(line); });
  steps(100);
  log::setSink(previous);
  EXPECT_LT(object->position().y, -5.0f) << "a body without a shape falls through";
  // One line for 100 steps: the fault is logged once, not on each step.
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].rfind("Hull: MeshCollider:", 0), 0u) << said[0];

  // The faults are worked out when asked for, so adding the filter clears them without another
  // step.
  object->addComponent<render::MeshFilter>();
  EXPECT_TRUE(collider->contentFaults().empty());
}

TEST_F(ColliderTest, ChangingTheScaleReshapesTheCollider) {
  floor();
  SceneObject* object = box("Box", {0.0f, 0.5f, 0.0f}, false);
  SceneObject* twin = box("Twin", {-3.0f, 0.5f, 0.0f}, false);  // alike shapes may be shared
  SceneObject* hull = engine.createObject("Hull");
  hull->setPosition({3.0f, 0.5f, 0.0f});
  hull->addComponent<Rigidbody>();
  meshCollider("Box")(*this, hull);
  // Lets all three settle at their first size, so the changes below reach shapes already in use.
  steps(50);
  // The box is now 3 high and reaches 1 below the floor's top, so it has to be pushed up to 1.5;
  // the hull, doubled, rises to 1.0.
  object->setLocalScale({1.0f, 3.0f, 1.0f});
  hull->setLocalScale(glm::vec3(2.0f));
  steps(100);
  EXPECT_NEAR(object->position().y, 1.5f, 0.005f);
  EXPECT_NEAR(twin->position().y, 0.5f, 0.005f) << "rescaling one box leaves its twin alone";
  EXPECT_NEAR(hull->position().y, 1.0f, 0.005f);
  // A second change checks that a shape already replaced once is replaced again: 4 / 2 = 2.
  object->setLocalScale({1.0f, 4.0f, 1.0f});
  steps(100);
  EXPECT_NEAR(object->position().y, 2.0f, 0.005f);
  EXPECT_NEAR(twin->position().y, 0.5f, 0.005f);

  // A static collider too: a ray from the side meets its new face.
  SceneObject* wall = engine.createObject("Wall");
  wall->setPosition({10.0f, 1.0f, 0.0f});
  wall->addComponent<BoxCollider>();
  // Puts the wall into the world at its old size first, so the new scale has to update a collider
  // that already exists.
  steps(1);
  wall->setLocalScale({1.1f, 1.0f, 1.1f});
  steps(1);
  const auto hit = world.raycast({20.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f});
  ASSERT_TRUE(hit);
  // The face is at 10 + 1.1 / 2 = 10.55; a collider left at the old size would give 10.5.
  EXPECT_NEAR(hit->point.x, 10.55f, 1e-3f);
}

// No steps are run: the answer follows changes to the parents and to the enabled state at once. A
// disabled body is passed over for the next one up, and a collider with no body above it gives
// null.
TEST_F(ColliderTest, TheAttachedRigidbodyIsTheNearestEnabledOneAbove) {
  SceneObject* top = engine.createObject("Top");
  auto* topBody = top->addComponent<Rigidbody>();
  SceneObject* middle = engine.createObject("Middle", top);
  auto* middleBody = middle->addComponent<Rigidbody>();
  SceneObject* leaf = engine.createObject("Leaf", middle);
  auto* collider = leaf->addComponent<BoxCollider>();
  EXPECT_EQ(collider->attachedRigidbody(), middleBody);
  middleBody->setEnabled(false);
  EXPECT_EQ(collider->attachedRigidbody(), topBody);
  leaf->setParent(nullptr);
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
}

TEST_F(ColliderTest, AColliderReparentedUnderABodyBecomesPartOfIt) {
  floor();
  SceneObject* body = engine.createObject("Body");
  body->setPosition({0.0f, 5.0f, 0.0f});
  configure(body->addComponent<Rigidbody>(), {{"useGravity", false}, {"constraints", Rigidbody::FreezeRotation}});
  body->addComponent<BoxCollider>();
  // A leg below the body: only as part of the body's shape does it hold the body up.
  SceneObject* leg = engine.createObject("Leg");
  leg->setPosition({0.0f, 3.0f, 0.0f});
  leg->addComponent<BoxCollider>();
  // With gravity off the body hangs still while the leg spends these steps as a static collider of
  // its own.
  steps(5);
  // The leg keeps its place in the world, 2 below the body, so once the leg rests at 0.5 the body
  // stands at 2.5.
  leg->setParent(body);
  body->getComponent<Rigidbody>()->setUseGravity(true);
  steps(150);
  EXPECT_NEAR(body->position().y, 2.5f, 0.01f);
  EXPECT_NEAR(leg->position().y, 0.5f, 0.01f);
  const auto hit = world.raycast({0.0f, 0.5f, 5.0f}, {0.0f, 0.0f, -1.0f});
  ASSERT_TRUE(hit);
  // The hit names the leg's own collider, although it is now part of the body's shape.
  EXPECT_EQ(hit->collider, leg->getComponent<BoxCollider>());

  // Taken out again, it is a static collider where it stands, and the body drops beside it.
  leg->setParent(nullptr);
  // At x = 2 the body spans 1.5 to 2.5 and clears the leg, which ends at 0.5, so it falls to the
  // floor.
  body->setPosition({2.0f, 5.0f, 0.0f});
  steps(100);
  EXPECT_NEAR(leg->position().y, 0.5f, 1e-6f);
  EXPECT_NEAR(body->position().y, 0.5f, 0.01f);
}

TEST_F(ColliderTest, ACopyGetsItsOwnBodyAndTheOriginalTemplateTakesNoPart) {
  floor();
  // A bullet template as content makes it: staged, made an asset, scaled wider.
  SceneObject* bullet = engine.createStaged("Bullet");
  bullet->setLocalScale({1.1f, 1.0f, 1.1f});
  // The cast holds because the component handed over is a Rigidbody.
  configure(static_cast<Rigidbody*>(engine.stageComponent(bullet, std::make_unique<Rigidbody>(),
                                                          ComponentRegistry::instance().typeFor<Rigidbody>())),
            {{"mass", 2.0}, {"continuousCollision", true}});
  engine.stageComponent(bullet, std::make_unique<BoxCollider>(), ComponentRegistry::instance().typeFor<BoxCollider>());
  engine.makeAsset(bullet);

  SceneObject* first = engine.instantiate(*bullet, {0.0f, 2.0f, 0.0f}, glm::quat(1, 0, 0, 0));
  SceneObject* second = engine.instantiate(*bullet, {5.0f, 4.0f, 0.0f}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(first->getComponent<Rigidbody>()->mass(), 2.0f);
  EXPECT_TRUE(second->getComponent<Rigidbody>()->continuousCollision());
  steps(100);
  EXPECT_NEAR(first->position().y, 0.5f, 0.01f);
  EXPECT_NEAR(second->position().y, 0.5f, 0.01f);
  // The template has a body too and would have fallen during the 100 steps if it took part.
  EXPECT_EQ(bullet->position(), glm::vec3(0.0f));
  const auto hit = world.raycast({5.0f, 0.5f, 10.0f}, {0.0f, 0.0f, -1.0f});
  ASSERT_TRUE(hit);
  // Half of the scaled depth, 1.1 / 2; an unscaled copy would be hit at 0.5.
  EXPECT_NEAR(hit->point.z, 0.55f, 1e-3f) << "the template's scale widens the copy's collider";
}

TEST_F(ColliderTest, ARigidbodyAddedToAStaticObjectTakesItsColliders) {
  floor();
  SceneObject* crate = engine.createObject("Crate");
  crate->setPosition({0.0f, 3.0f, 0.0f});
  crate->addComponent<BoxCollider>();
  // As a static collider the crate must stay at exactly 3, so the fall afterwards comes from the
  // added body alone.
  steps(20);
  EXPECT_EQ(crate->position().y, 3.0f);
  crate->addComponent<Rigidbody>();
  steps(100);
  EXPECT_NEAR(crate->position().y, 0.5f, 0.01f);
}

}  // namespace
}  // namespace topple::physicstest
