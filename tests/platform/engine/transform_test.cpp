/*
 * Checks how scene objects combine their local placement with that of their parents, and how Euler
 * angles in degrees turn into rotations and back. The fixture builds a turned, doubled parent with
 * one child, so an error in the order of scale, rotation and offset shows up in the numbers. Its
 * tests read world values, set them and move objects between parents, comparing matrices where the
 * whole placement must survive. The later tests build their own engine for child lookup and
 * sibling order, or call the angle functions directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"

namespace topple {
namespace {

constexpr float tolerance = 1e-4f;
// Angles near straight up or down come back less precise.
constexpr float degreeTolerance = 1e-2f;

// Compares by the length of the difference, so one bound covers all three components together.
void expectNear(glm::vec3 actual, glm::vec3 expected, float within = tolerance) {
  EXPECT_LT(glm::distance(actual, expected), within)
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", " << expected.y << ", "
      << expected.z << ")";
}

// A quaternion and its negation describe the same rotation, so their dot product may be 1 or -1.
// The absolute value accepts both.
void expectSameRotation(glm::quat a, glm::quat b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, tolerance); }

// Compares the x, y and z of each column: the first three hold the turned and scaled axes, the
// last the position. The bottom row is not compared.
void expectSameMatrix(const glm::mat4& a, const glm::mat4& b) {
  for (int c = 0; c < 4; ++c) expectNear(glm::vec3(a[c]), glm::vec3(b[c]));
}

// A positive angle turns +z toward +x: yaw(90) takes (x, y, z) to (z, y, -x).
glm::quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

class EngineTransform : public testing::Test {
 public:
  // parent at (10, 0, 0), turned 90 degrees to the right, twice as large; child one unit along
  // the parent's own x.
  void SetUp() override {
    parent = engine.createObject("parent");
    parent->setLocalPosition({10, 0, 0});
    parent->setLocalRotation(yaw(90));
    parent->setLocalScale(glm::vec3(2));
    child = engine.createObject("child", parent);
    child->setLocalPosition({1, 0, 0});
  }

  Engine engine;
  SceneObject* parent = nullptr;
  SceneObject* child = nullptr;
};

TEST_F(EngineTransform, WorldPlacementComposesTheParentChain) {
  // The parent's +x points to world -z once it is turned right; scale doubles the offset.
  expectNear(child->position(), {10, 0, -2});
  // The turns add up: 90 from the parent and 90 from the child give 180, which points forward to
  // world -z.
  child->setLocalRotation(yaw(90));
  expectSameRotation(child->rotation(), yaw(180));
  expectNear(child->forward(), {0, 0, -1});
  SceneObject* grandchild = engine.createObject("grandchild", child);
  grandchild->setLocalPosition({0, 0, 1});
  // One unit along the child's z points to world -z and is doubled by the parent's scale, so z
  // goes from -2 to -4.
  expectNear(grandchild->position(), {10, 0, -4});

  const glm::vec4 viaMatrix = grandchild->localToWorld() * glm::vec4(0, 0, 0, 1);
  expectNear(glm::vec3(viaMatrix), grandchild->position());
}

TEST_F(EngineTransform, SettingWorldPlacementUnderAParentSolvesTheLocalOne) {
  child->setPosition({10, 4, 0});
  expectNear(child->position(), {10, 4, 0});
  // The world offset from the parent is (0, 4, 0). The turn about y leaves it alone and the scale
  // of 2 halves it to (0, 2, 0).
  expectNear(child->localPosition(), {0, 2, 0});
  child->setRotation(yaw(30));
  expectSameRotation(child->rotation(), yaw(30));
  // The parent already turns by 90, so the child needs 30 - 90 = -60.
  expectSameRotation(child->localRotation(), yaw(-60));
}

TEST_F(EngineTransform, SetParentKeepsTheWorldPlacementWhenAsked) {
  SceneObject* mover = engine.createObject("mover");
  mover->setLocalPosition({3, 1, 4});
  mover->setLocalRotation(yaw(45));
  const glm::mat4 world = mover->localToWorld();

  // Without a second argument the world placement is kept, so the local values must change to undo
  // the child's chain, including the doubled scale.
  mover->setParent(child);
  EXPECT_EQ(mover->parent(), child);
  EXPECT_EQ(child->childCount(), 1);
  expectSameMatrix(mover->localToWorld(), world);

  mover->setParent(nullptr);
  // An object that loses its parent goes to the end of the engine's roots.
  EXPECT_EQ(engine.roots().back(), mover);
  expectSameMatrix(mover->localToWorld(), world);

  mover->setParent(parent, false);
  expectNear(mover->localPosition(), {3, 1, 4});
  expectSameRotation(mover->localRotation(), yaw(45));
  // With false the local values stay and the world placement changes: (3, 1, 4) turns to (4, 1,
  // -3), doubles to (8, 2, -6) and shifts by 10 in x.
  expectNear(mover->position(), {10 + 2 * 4, 2, -2 * 3});
}

TEST_F(EngineTransform, SetParentRefusesCycles) {
  // Both a descendant and the object itself are refused as the new parent, and the existing links
  // stay as they were.
  parent->setParent(child);
  EXPECT_EQ(parent->parent(), nullptr);
  parent->setParent(parent);
  EXPECT_EQ(parent->parent(), nullptr);
  EXPECT_EQ(child->parent(), parent);
}

TEST_F(EngineTransform, MovingAParentChangesTheVersionOfItsDescendants) {
  SceneObject* grandchild = engine.createObject("grandchild", child);
  // The parent is two levels up, so the change has to be visible through the child in between.
  const auto before = grandchild->transformVersion();
  parent->setLocalPosition({0, 0, 0});
  EXPECT_GT(grandchild->transformVersion(), before);
}

TEST(EngineHierarchy, ChildrenByIndexNameAndPath) {
  Engine engine;
  SceneObject* levels = engine.createObject("levels");
  for (const char* name : {"0", "1", "2"}) engine.createObject(name, levels);
  SceneObject* boxes = engine.createObject("boxes", levels->child(1));
  EXPECT_EQ(levels->child(3), nullptr);
  EXPECT_EQ(levels->child(-1), nullptr);
  EXPECT_EQ(levels->find("1/boxes"), boxes);
  EXPECT_EQ(levels->find("1/none"), nullptr);
  EXPECT_EQ(boxes->path(), "levels/1/boxes");
  EXPECT_TRUE(boxes->isDescendantOf(*levels));

  SceneObject* last = levels->child(2);
  // The order goes from 0, 1, 2 to 2, 0, 1, so the others shift back by one. An index past the
  // end, such as 99, lands on the last place.
  last->setSiblingIndex(0);
  EXPECT_EQ(levels->child(0), last);
  EXPECT_EQ(last->siblingIndex(), 0);
  EXPECT_EQ(levels->child(1)->name(), "0");
  last->setSiblingIndex(99);
  EXPECT_EQ(last->siblingIndex(), 2);
  SceneObject* other = engine.createObject("other");
  other->setSiblingIndex(0);
  EXPECT_EQ(engine.roots().front(), other);
}

TEST(EngineEuler, AnglesApplyAboutZThenXThenY) {
  // A yaw just short of 45 degrees turns forward mostly toward +x.
  const glm::vec3 forward = eulerDegrees({0, 44.9f, 0}) * glm::vec3(0, 0, 1);
  expectNear(forward, {std::sin(glm::radians(44.9f)), 0, std::cos(glm::radians(44.9f))});
  // Pitching down then yawing right puts the top toward +x (with x last it would point to +z).
  expectNear(eulerDegrees({90, 90, 0}) * glm::vec3(0, 1, 0), {1, 0, 0});
  // Rolling then yawing keeps the right side up (with z last it would point to -z).
  expectNear(eulerDegrees({0, 90, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
  // Positive pitch looks down.
  expectNear(eulerDegrees({30, 0, 0}) * glm::vec3(0, 0, 1), {0, -0.5f, std::sqrt(3.0f) / 2});
}

TEST(EngineEuler, RoundTripGivesAnglesInZeroTo360OrTheSameRotation) {
  struct Case {
    glm::vec3 in;
    glm::vec3 out;
  };
  // Negative angles and full turns come back in the range from 0 up to 360: -30 as 330, -170 as
  // 190, 390 as 30.
  for (const Case c :
       {Case{{10, 20, 30}, {10, 20, 30}}, Case{{-30, -45, -170}, {330, 315, 190}}, Case{{0, 359.5f, 0}, {0, 359.5f, 0}},
        Case{{0, 390, 0}, {0, 30, 0}}, Case{{89, 10, 5}, {89, 10, 5}}}) {
    SCOPED_TRACE(testing::Message() << c.in.x << " " << c.in.y << " " << c.in.z);
    expectNear(toEulerDegrees(eulerDegrees(c.in)), c.out, degreeTolerance);
  }
  // Past straight up or down, and at it, several triples name one rotation: any one will do.
  for (const glm::vec3 in : {glm::vec3{120, 30, 40}, glm::vec3{90, 30, 40}, glm::vec3{270, 10, 0}}) {
    SCOPED_TRACE(testing::Message() << in.x << " " << in.y << " " << in.z);
    const glm::vec3 out = toEulerDegrees(eulerDegrees(in));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(out[i], 0.0f);
      EXPECT_LT(out[i], 360.0f);
    }
    // The angles may differ from the input here, so only the rotation they produce is compared.
    expectSameRotation(eulerDegrees(out), eulerDegrees(in));
  }
}

TEST(EngineEuler, ObjectEulerAnglesReadBackWhatWasSet) {
  Engine engine;
  SceneObject* o = engine.createObject("o");
  o->setLocalEulerAngles({0, 44.9f, 0});
  expectNear(o->localEulerAngles(), {0, 44.9f, 0}, degreeTolerance);
  // The sine of 44.9 degrees is about 0.706, just above this bound.
  EXPECT_GT(o->forward().x, 0.7f);
  o->rotateLocal({1, 0, 0}, 30);  // about its own (already yawed) x axis
  // Pitch is applied before yaw, so a turn about the object's own x axis adds to the pitch and
  // leaves the yaw alone.
  expectNear(o->localEulerAngles(), {30, 44.9f, 0}, degreeTolerance);
}

}  // namespace
}  // namespace topple
