/*
 * Tests how the shooter is kept at least minCamDistance ahead of the camera along z, and how
 * objects entering its trigger volume are listed in `go`. The distance tests place both by hand
 * and run single frames. Recording is tested by calling onTriggerEnter directly and then once
 * through the physics world.
 */
#include "shooting/shooter_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shooting/motion_test_fixture.h"

namespace topple::motiontest {
namespace {

class ShooterControllerTest : public MotionTest {
 protected:
  ShooterControllerTest() {
    // With the camera at z 10 and a lead of 3, the shooter's limit is z 13, the figure the
    // distance tests work from.
    camera->setPosition({0, 2, 10});
    shooter = engine.createObject("Shooter");
    follower = shooter->addComponent<ShooterController>();
    follower->minCamDistance = 3.0f;
  }

  // A course object with a collider, as it would enter the shooter's trigger volume.
  Collider& visitor(const std::string& tag) {
    // The collider is passed straight to onTriggerEnter, so its position plays no part and only
    // the tag decides.
    SceneObject* o = engine.createObject("Visitor " + tag);
    o->setTag(tag);
    return *o->addComponent<BoxCollider>();
  }

  SceneObject* shooter = nullptr;
  ShooterController* follower = nullptr;
};

TEST_F(ShooterControllerTest, TheBodyIsPushedToItsLeadOverTheCameraButNeverPulledBack) {
  struct Case {
    float z;
    float expected;
  };
  // The limit acts in one direction: 12 and even -5 reach 13 within a single frame, while 13 and
  // 14 stay where they are. x and y must not change.
  for (const Case& c : std::vector<Case>{{12.0f, 13.0f}, {-5.0f, 13.0f}, {13.0f, 13.0f}, {14.0f, 14.0f}}) {
    SCOPED_TRACE(c.z);
    shooter->setPosition({5, 1.2f, c.z});
    frames(1);
    EXPECT_EQ(shooter->position(), glm::vec3(5, 1.2f, c.expected));
  }
}

TEST_F(ShooterControllerTest, AShrunkLeadLetsTheAdvancingCameraCloseInFirst) {
  shooter->setPosition({0, 0, 13});
  // The limit drops to 10 + 2.8 = 12.8, behind the shooter at 13, so it waits. Once the camera is
  // at 10.5 the limit is 13.3 and pushes it again.
  follower->minCamDistance = 2.8f;
  frames(1);
  EXPECT_EQ(shooter->position().z, 13.0f);
  camera->setPosition({0, 2, 10.5f});
  frames(1);
  EXPECT_FLOAT_EQ(shooter->position().z, 13.3f);
}

TEST_F(ShooterControllerTest, TriggerEntriesListCourseObjectsInOrderWithRepeats) {
  const std::vector<std::string> ignored = {"karakter",   "sign_pos",  "ShooterSign", "ShooterBullet",
                                            "finishline", "startline", "Untagged",    "unbox"};
  for (const std::string& tag : ignored) follower->onTriggerEnter(visitor(tag));
  EXPECT_TRUE(follower->go.empty());

  Collider& box = visitor("Death_10");
  Collider& pickup = visitor("Diamond");
  Collider& block = visitor("block");
  // The box enters twice and has to be listed twice, in order of entry; a set or a check for
  // duplicates would break this.
  for (Collider* c : {&box, &pickup, &box, &block}) follower->onTriggerEnter(*c);
  const std::vector<Ref<SceneObject>> expected = {&box.object(), &pickup.object(), &box.object(), &block.object()};
  EXPECT_EQ(follower->go, expected);
}

// The whole path: a dynamic box falling into the trigger volume of a kinematic body.
TEST_F(ShooterControllerTest, ABoxFallingIntoTheTriggerVolumeIsRecorded) {
  // z 20 is well beyond the limit of 13, so the controller does not move the shooter while the box
  // falls.
  shooter->setPosition({0, 0, 20});
  shooter->addComponent<Rigidbody>()->setKinematic(true);
  // The trigger collider sits on a child while the body and the controller are on the parent, so
  // the entry has to reach the parent's component.
  SceneObject* volume = engine.createObject("Volume", shooter);
  volume->setLocalScale({3, 3, 3});
  volume->addComponent<BoxCollider>()->setTrigger(true);
  SceneObject* box = body("Box", {0, 3, 20});
  box->setTag("Death_10");
  // body() switches gravity off, and without it the box would hang above the volume and never
  // enter.
  box->getComponent<Rigidbody>()->setUseGravity(true);
  frames(50);
  // Exactly one entry is expected after 50 frames: the time spent inside the volume must not add
  // more.
  ASSERT_EQ(follower->go.size(), 1u);
  EXPECT_EQ(follower->go.front().get(), box);
}

}  // namespace
}  // namespace topple::motiontest
