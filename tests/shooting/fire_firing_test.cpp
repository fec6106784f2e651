#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/collider.h"
#include "shooting/shooting_test_fixture.h"

namespace topple::shootingtest {
namespace {

class FireFiringTest : public ShootingTest {
 protected:
  FireFiringTest() {
    frames(1);  // start-up: the saved prism kind (speed 5, speed_range 0.3)
    addCourse();
    frames(1);                   // the course's colliders join the world
    manager->GameEnded = false;  // the pre-level screen's start-up left play waiting for a tap
  }

  // Puts the game in aim mode with its rig, then back in play.
  void enterAimMode() {
    screen->aim_ads = true;
    manager->GameEnded = true;
    fire->aim();
    frames(1);
    manager->GameEnded = false;
  }

  // A fresh tap at `at`, long after the previous shot.
  void tap(glm::vec2 at) {
    lift();
    frames(20);
    press(at);
    frames(1);
  }

  static glm::vec3 horizontal(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

  void expectAHeldTouchFiresNothingAndCostsNoLead() {
    lift();
    frames(20);
    press(screenCentre);
    frames(5);
    EXPECT_TRUE(firedBullets().empty());
    EXPECT_EQ(follower->minCamDistance, 3.0f);
  }
};

TEST_F(FireFiringTest, TapModeFiresOncePerNewTouchAndOnlyWhenTheTimerIsDue) {
  press(screenCentre);
  frames(1);
  ASSERT_EQ(firedBullets().size(), 1u);
  EXPECT_EQ(fire->t, 0.0f);
  EXPECT_TRUE(fire->tekGiris);
  frames(30);
  EXPECT_EQ(firedBullets().size(), 1u) << "a held finger fires no more";

  lift();
  frames(1);
  press(screenCentre);
  frames(1);
  EXPECT_EQ(firedBullets().size(), 2u);
  lift();
  frames(1);
  press(screenCentre);
  frames(1);
  EXPECT_EQ(firedBullets().size(), 2u) << "a new touch 0.04 s after a shot is too soon";

  // With two fingers, touch 0 decides: a second finger going down beside a held one fires nothing.
  lift();
  frames(20);
  press(screenCentre);
  frames(1);
  ASSERT_EQ(firedBullets().size(), 3u);
  frames(20);
  pressTwo(screenCentre, nearHorizon);
  frames(1);
  EXPECT_EQ(firedBullets().size(), 3u);
}

TEST_F(FireFiringTest, AHeldFingerInAimModeFiresOnEverySixteenthFrame) {
  enterAimMode();
  ASSERT_EQ(fire->speed_range, 0.3f);
  press(screenCentre);
  std::vector<int> shotFrames;
  for (int frame = 1; frame <= 50; ++frame) {
    const std::size_t before = firedBullets().size();
    frames(1);
    if (firedBullets().size() > before) shotFrames.push_back(frame);
  }
  // The first frame of a touch is its beginning, which aim mode does not fire on.
  EXPECT_EQ(shotFrames, (std::vector<int>{2, 18, 34, 50}));
}

TEST_F(FireFiringTest, TwoFingersInAimModeFireNothingAndCostNothing) {
  enterAimMode();
  pressTwo(screenCentre, nearHorizon);
  frames(40);
  EXPECT_TRUE(firedBullets().empty());
  EXPECT_EQ(follower->minCamDistance, 3.0f);
}

TEST_F(FireFiringTest, ATouchThatPointsAtNothingFiresNothingButCostsTheKickEveryFrame) {
  enterAimMode();
  const float timer = fire->t;
  press(intoTheSky);
  frames(11);  // the beginning, then ten held frames that each try
  EXPECT_TRUE(firedBullets().empty());
  EXPECT_NEAR(follower->minCamDistance, 3.0f - 10 * 0.2f, 1e-5f);
  EXPECT_NEAR(fire->t, timer + 11 * 0.02f, 1e-5f) << "the timer is not reset";
  lift();
  frames(30);
  EXPECT_NEAR(follower->minCamDistance, 1.0f, 1e-5f) << "the lost lead is never given back";
}

// Aim mode granted during play builds no rig; a muzzle or a template gone leaves a gun that can
// do nothing. A held touch then costs no lead, since no shot can follow.
TEST_F(FireFiringTest, InAimModeWithoutARigAHeldTouchFiresNothingAndCostsNoLead) {
  screen->aim_ads = true;
  expectAHeldTouchFiresNothingAndCostsNoLead();
}

TEST_F(FireFiringTest, WithoutAMuzzleOrABulletTemplateATouchFiresNothingAndCostsNoLead) {
  engine.destroy(muzzle);
  frames(1);
  expectAHeldTouchFiresNothingAndCostsNoLead();
  engine.destroy(bullet);
  frames(1);
  engine.createObject("Muzzle")->setTag("sign_pos");
  expectAHeldTouchFiresNothingAndCostsNoLead();
}

TEST_F(FireFiringTest, TheKickOfAShotIsUndoneOnceTheTimerPassesAQuarterOfTheInterval) {
  press(screenCentre);
  frames(1);
  ASSERT_EQ(firedBullets().size(), 1u);
  EXPECT_FLOAT_EQ(follower->minCamDistance, 2.8f);
  frames(3);  // t = 0.06, not yet past 0.075
  EXPECT_FLOAT_EQ(follower->minCamDistance, 2.8f);
  frames(1);
  EXPECT_FLOAT_EQ(follower->minCamDistance, 3.0f);
  EXPECT_FALSE(fire->tekGiris);
  frames(20);
  EXPECT_FLOAT_EQ(follower->minCamDistance, 3.0f) << "undone once";
}

TEST_F(FireFiringTest, ATapShotFliesLevelAlongTheHorizontalPartOfTheTouchRay) {
  const render::Camera& camera = *render::Camera::main(engine);
  float nearSpeed = 0.0f;
  float lowSpeed = 0.0f;
  const glm::vec2 levelRight(650.0f, 640.0f);
  for (glm::vec2 at : {nearHorizon, lowOnScreen, levelRight, glm::vec2(650.0f, 800.0f), glm::vec2(40.0f, 900.0f)}) {
    SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
    tap(at);
    const std::vector<SceneObject*> shots = firedBullets();
    SceneObject* shot = shots.back();
    auto* body = shot->getComponent<Rigidbody>();
    ASSERT_EQ(body, fire->rb.get());
    EXPECT_EQ(body->constraints(), Rigidbody::FreezePositionY | Rigidbody::FreezeRotation);
    EXPECT_EQ(shot->position(), muzzle->position());

    const glm::vec3 d = camera.screenPointToRay(at).direction;
    const glm::vec3 v = body->velocity();
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_NEAR(glm::length(v), 50.0f * glm::length(horizontal(d)), 1e-3f) << "not renormalised";
    EXPECT_NEAR(glm::length(glm::cross(glm::normalize(v), glm::normalize(horizontal(d)))), 0.0f, 1e-4f);
    EXPECT_GT(glm::dot(v, d), 0.0f);
    // Turned about its vertical axis by 90 degrees minus the ray's own angle to +X, so a ray
    // level with the camera heads the shot where it flies.
    EXPECT_NEAR(fire->angle, glm::degrees(std::acos(d.x)), 1e-3f);
    EXPECT_NEAR(shot->forward().y, 0.0f, 1e-6f);
    EXPECT_NEAR(shot->forward().x, std::cos(glm::radians(fire->angle)), 1e-4f);
    if (at == levelRight) {
      EXPECT_NEAR(glm::distance(shot->forward(), glm::normalize(v)), 0.0f, 1e-4f);
    }
    if (at == nearHorizon) nearSpeed = glm::length(v);
    if (at == lowOnScreen) lowSpeed = glm::length(v);
  }
  EXPECT_LT(lowSpeed, nearSpeed * 0.9f) << "a touch low on the screen gives a slower shot";
}

TEST_F(FireFiringTest, AnAimShotFliesAlongTheRigAtTenTimesTheSpeed) {
  enterAimMode();
  fire->temp_aim.get()->setLocalEulerAngles({0.0f, 20.0f, 0.0f});
  press(nearHorizon);
  frames(2);
  ASSERT_EQ(firedBullets().size(), 1u);
  SceneObject* shot = firedBullets().front();
  const glm::vec3 along(std::sin(glm::radians(20.0f)), 0.0f, std::cos(glm::radians(20.0f)));
  EXPECT_NEAR(glm::distance(fire->rb.get()->velocity(), along * 50.0f), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(shot->forward(), along), 0.0f, 1e-4f);
  EXPECT_EQ(fire->rb.get()->constraints(), Rigidbody::FreezePositionY | Rigidbody::FreezeRotation);
}

TEST_F(FireFiringTest, NothingFiresWhileNoLevelIsInPlayButTheTimerGrows) {
  manager->GameEnded = true;
  const float timer = fire->t;
  tap(screenCentre);
  EXPECT_TRUE(firedBullets().empty());
  EXPECT_EQ(follower->minCamDistance, 3.0f);
  EXPECT_NEAR(fire->t, timer + 21 * 0.02f, 1e-5f);
}

TEST_F(FireFiringTest, OnceTheBoxesAreGoneTheTemplateTurnsTriggerAfterTheBulletOfThatFrame) {
  const auto* templateCollider = bullet->getComponent<Collider>();
  tap(screenCentre);
  EXPECT_FALSE(templateCollider->isTrigger()) << "boxes are left";

  engine.destroy(boxes->child(0));
  frames(1);
  ASSERT_EQ(boxes->childCount(), 0);
  tap(screenCentre);
  ASSERT_EQ(firedBullets().size(), 2u);
  EXPECT_TRUE(templateCollider->isTrigger());
  EXPECT_FALSE(firedBullets().back()->getComponent<Collider>()->isTrigger()) << "the bullet of that frame stays solid";

  tap(screenCentre);
  ASSERT_EQ(firedBullets().size(), 3u);
  EXPECT_TRUE(firedBullets().back()->getComponent<Collider>()->isTrigger());
}

TEST_F(FireFiringTest, ShotStatsComeFromTheBoostFileOfTheKind) {
  struct Case {
    std::int32_t character;
    float speed;
    float speedRange;
  };
  // First-run values per kind; any other kind keeps what was loaded last.
  for (const Case& c :
       std::vector<Case>{{1, 4.0f, 0.4f}, {2, 3.0f, 0.6f}, {0, 5.0f, 0.3f}, {7, 5.0f, 0.3f}, {-1, 5.0f, 0.3f}}) {
    SCOPED_TRACE(c.character);
    screen->character = c.character;
    fire->t = 0.01f;
    fire->speed_speedrange();
    EXPECT_EQ(fire->speed, c.speed);
    EXPECT_EQ(fire->speed_range, c.speedRange);
    EXPECT_EQ(fire->t, c.speedRange) << "the first touch after loading may fire at once";
  }

  SaveLoadCache::save_double(SaveLoadCache::prismboost, "speed_range", {});
  screen->character = 0;
  fire->speed_speedrange();
  EXPECT_EQ(fire->speed_range, 0.0f);
  EXPECT_EQ(fire->t, 0.0f);
}

}  // namespace
}  // namespace topple::shootingtest
