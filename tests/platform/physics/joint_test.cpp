/*
 * Checks that hinge and fixed joints hold a body against gravity, and that the body is released
 * when its joint breaks or is destroyed. Each test builds a small scene in the fixture's engine,
 * advances it in steps of 0.02 s, and reads the object's pose to tell held from falling. A joint
 * given no connected body ties its body to the world at the place where it was set up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/fixed_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/physics_test_fixture.h"

namespace topple::physicstest {
namespace {

using JointTest = PhysicsTest;

TEST_F(JointTest, AHingeBreaksUnderALoadAboveItsBreakForceAndHoldsBelowIt) {
  struct Case {
    const char* name;
    float mass;  // hanging from the hinge: the joint carries its weight
    bool breaks;
  };
  // Weight is mass times 9.81, so the limit of 50 N set below falls between the two cases.
  for (const Case& c : {Case{"6 kg: 58.9 N", 6.0f, true}, Case{"4 kg: 39.2 N", 4.0f, false}}) {
    SCOPED_TRACE(c.name);
    SceneObject* weight = engine.createObject(c.name);
    // The x positions come out at 18 and 12, far enough apart that the two unit boxes never meet.
    weight->setPosition({c.mass * 3.0f, 5.0f, 0.0f});
    configure(weight->addComponent<Rigidbody>(), {{"mass", c.mass}});
    weight->addComponent<BoxCollider>();
    auto* hinge = weight->addComponent<HingeJoint>();
    // The raw pointer would dangle once the joint breaks, while the Ref can still be tested after
    // the component is destroyed.
    const Ref<HingeJoint> hingeRef = hinge;
    steps(10);
    EXPECT_NEAR(weight->position().y, 5.0f, 0.01f) << "unbreakable by default";
    // As the game's rule does at run time.
    hinge->setBreakForce(50.0f);
    hinge->setBreakTorque(50.0f);
    // In 0.6 s a free body falls about 1.8, from 5 to roughly 3.2, well below the 4.0 tested next.
    steps(30);
    EXPECT_EQ(weight->position().y < 4.0f, c.breaks);
    EXPECT_EQ(!hingeRef, c.breaks) << "a broken joint's component is destroyed";
  }
}

TEST_F(JointTest, AHingeTurnsOnlyAboutItsAxisThroughItsAnchor) {
  SceneObject* door = engine.createObject("Door");
  door->setPosition({0.0f, 5.0f, 0.0f});
  door->addComponent<Rigidbody>();
  door->addComponent<BoxCollider>();
  configure(door->addComponent<HingeJoint>(), {{"anchor", {-0.5, 0, 0}}, {"axis", {0, 0, 1}}});
  float largestSwing = 0.0f;
  for (int i = 0; i < 100; ++i) {
    steps(1);
    // The local anchor is the middle of the door's left face, which starts at world (-0.5, 5, 0)
    // and must stay there while the door swings.
    const glm::vec3 anchor = glm::vec3(door->localToWorld() * glm::vec4(-0.5f, 0.0f, 0.0f, 1.0f));
    ASSERT_NEAR(glm::distance(anchor, glm::vec3(-0.5f, 5.0f, 0.0f)), 0.0f, 0.02f) << "step " << i;
    const glm::quat turn = door->rotation();
    ASSERT_NEAR(turn.x, 0.0f, 1e-3f) << "step " << i;
    ASSERT_NEAR(turn.y, 0.0f, 1e-3f) << "step " << i;
    // For a turn about z, the quaternion's z is the sine of half the angle. A value of 0.6
    // therefore means about 74 degrees.
    largestSwing = std::max(largestSwing, std::abs(turn.z));
  }
  EXPECT_GT(largestSwing, 0.6f) << "it swung down, past 70 degrees";
}

TEST_F(JointTest, AFixedJointHoldsItsBodyToTheConnectedOneThenToTheWorldWhenThatGoes) {
  SceneObject* carrier = engine.createObject("Carrier");
  carrier->setPosition({0.0f, 5.0f, 0.0f});
  carrier->addComponent<Rigidbody>()->setKinematic(true);
  carrier->addComponent<BoxCollider>();
  SceneObject* load = engine.createObject("Load");
  load->setPosition({1.5f, 5.0f, 0.0f});
  load->addComponent<Rigidbody>();
  load->addComponent<BoxCollider>();
  auto* joint = configure(load->addComponent<FixedJoint>(), {{"connectedBody", "Carrier"}});
  ASSERT_EQ(joint->connectedBody(), carrier->getComponent<Rigidbody>());
  for (int i = 0; i < 50; ++i) {
    // Fifty moves of 0.04 carry the kinematic body 2 units along x, so the load should end near x
    // = 3.5.
    carrier->setPosition(carrier->position() + glm::vec3(0.04f, 0.0f, 0.0f));
    steps(1);
  }
  EXPECT_NEAR(glm::distance(load->position(), carrier->position() + glm::vec3(1.5f, 0.0f, 0.0f)), 0.0f, 0.05f);

  // Recorded before the carrier goes, since the joint must now keep the load at this spot instead
  // of letting it drop.
  const glm::vec3 held = load->position();
  engine.destroy(carrier);
  steps(50);
  EXPECT_NEAR(glm::distance(load->position(), held), 0.0f, 0.05f);
}

TEST_F(JointTest, DestroyingAJointComponentLetsItsBodyGoAtTheNextStep) {
  SceneObject* load = engine.createObject("Load");
  load->setPosition({0.0f, 5.0f, 0.0f});
  load->addComponent<Rigidbody>();
  load->addComponent<BoxCollider>();
  auto* joint = load->addComponent<FixedJoint>();
  steps(20);
  ASSERT_NEAR(load->position().y, 5.0f, 0.01f) << "held to the world";
  engine.destroy(joint);
  EXPECT_EQ(load->getComponent<FixedJoint>(), nullptr) << "gone for look-ups at once";
  // Free fall over 0.4 s is about 0.8, which takes the load to roughly 4.2.
  steps(20);
  EXPECT_LT(load->position().y, 4.5f) << "falling freely";
}

}  // namespace
}  // namespace topple::physicstest
