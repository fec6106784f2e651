// Which boxes a tap can reach: shots leave the muzzle parallel to the touch's ray, so only a cone
// around the course direction, set by the camera, is within reach.
#include "app/reach_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "support/check_messages.h"

namespace topple::app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The stages' camera: 5 up, 7.2 behind the muzzle, looking 20 degrees down the course.
class ReachCheckTest : public ::testing::Test {
 protected:
  ReachCheckTest() {
    SceneObject* cameraObject = engine.createObject("Main Camera");
    cameraObject->setPosition({0.0f, 5.0f, 8.0f});
    cameraObject->setLocalEulerAngles({20.0f, 0.0f, 0.0f});
    camera = cameraObject->addComponent<render::Camera>();
    muzzle = engine.createObject("Muzzle");
    muzzle->setTag("sign_pos");
    muzzle->setPosition({0.0f, 1.2f, 15.2f});
    SceneObject* levels = engine.createObject("Levels");
    levels->setTag("levels");
    boxes = engine.createObject("Boxes", engine.createObject("0", levels));
  }

  void place(const std::string& name, glm::vec3 position) { engine.createObject(name, boxes)->setPosition(position); }

  std::vector<std::string> warnings() {
    return testing_support::messagesOf([&](const auto& warn) { checkReach(engine.roots(), warn); });
  }

  Engine engine;
  render::Camera* camera = nullptr;
  SceneObject* muzzle = nullptr;
  SceneObject* boxes = nullptr;
};

TEST_F(ReachCheckTest, TapsReachAConeWidestAtTheBottomOfTheScreen) {
  const TapReach reach = tapReach(*camera);
  // The screen's half width over the depth of the bottom edge's ray: atan(0.325 / 0.742).
  EXPECT_NEAR(reach.rightmost, 23.6f, 0.2f);
  EXPECT_NEAR(reach.leftmost, -reach.rightmost, 1e-3f);
  EXPECT_TRUE(reach.covers(0.0f));
  EXPECT_FALSE(reach.covers(30.0f));
  EXPECT_FLOAT_EQ(headingTo({0, 1, 0}, {1, 0, 1}), 45.0f);
  EXPECT_FLOAT_EQ(headingTo({0, 1, 0}, {1, 0, -1}), 180.0f) << "behind the muzzle";
}

TEST_F(ReachCheckTest, WarnsOfTheBoxBesideTheMuzzleOnly) {
  place("Ahead", {2.0f, 0.5f, 26.0f});   // 10.5 degrees off the course direction
  place("Beside", {3.0f, 0.5f, 18.0f});  // 47 degrees
  EXPECT_THAT(warnings(), ElementsAre(HasSubstr("\"Levels/0/Boxes/Beside\" is out of a tap's reach")));
}

TEST_F(ReachCheckTest, AWiderViewReachesFurtherToTheSide) {
  place("Beside", {3.0f, 0.5f, 22.2f});  // 23.2 degrees: just inside, then well inside
  EXPECT_TRUE(warnings().empty());
  place("Wide", {4.0f, 0.5f, 22.2f});  // 29.7 degrees
  EXPECT_EQ(warnings().size(), 1u);
  camera->setFieldOfView(80.0f);
  EXPECT_TRUE(warnings().empty()) << tapReach(*camera).rightmost;
}

}  // namespace
}  // namespace topple::app
