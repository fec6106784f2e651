/*
 * Checks how the level-start screen picks the shooter's kind, either by a button press that
 * advances it or by a number given as text. A selection saves the kind, hands the gun a parked
 * bullet template and a standing body, and reads the kind's speed and size. The tests call the
 * screen directly and read the outcome back through the gun's references, the saved number and
 * searches by tag. Searches that must no longer find replaced objects come after one more frame.
 * Later tests cover the aim rig under the muzzle and reading a template without placing it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/before_start_level_screen_controller.h"
#include "shooting/shooting_test_fixture.h"

namespace topple::shootingtest {
namespace {

class ShooterSelectionTest : public ShootingTest {
 protected:
  ShooterSelectionTest() { frames(1); }

  // Builds the saved kind with the gun, as the tap-to-start screen does at start-up.
  void selectSaved() {
    // The gun is handed over here. Later calls pass nullptr and the checks still find the new body
    // and bullet on this same gun, so tests that pass nullptr call this first.
    screen->SelectCharacther(true, fire, "");
    frames(1);
  }

  std::vector<SceneObject*> tagged(const char* tag) const { return engine.findObjectsWithTag(tag); }
  // Read from the save cache, not from the screen, so a check can tell a stored kind from one
  // merely held in `character`.
  static std::int32_t savedKind() { return SaveLoadCache::Load(SaveLoadCache::main, "current_object"); }
};

TEST_F(ShooterSelectionTest, TheKindButtonCyclesThroughTheThreeKindsSavingEach) {
  selectSaved();
  ASSERT_EQ(fire->FIRE_POINT.get()->name(), "PrismSign(Clone)");
  struct Step {
    std::int32_t kind;
    const char* body;
    const char* bullet;
    float speed;
  };
  // The fixture starts on kind 0, so three presses give 1, 2 and 0 again; the last row covers the
  // wrap-around.
  const std::vector<Step> presses = {{1, "CylinderSign(Clone)", "CylinderBullet(Clone)", 4.0f},
                                     {2, "CubeSign(Clone)", "CubeBullet(Clone)", 3.0f},
                                     {0, "PrismSign(Clone)", "PrismBullet(Clone)", 5.0f}};
  for (const Step& s : presses) {
    SCOPED_TRACE(s.body);
    screen->SelectCharacther(false, nullptr, "");
    EXPECT_EQ(screen->character, s.kind);
    EXPECT_EQ(savedKind(), s.kind);
    // Checked before the next frame: the gun's references and stats are already the new kind's
    // when the call returns.
    EXPECT_EQ(fire->FIRE_POINT.get()->name(), s.body);
    EXPECT_EQ(fire->FIRE.get()->name(), s.bullet);
    EXPECT_EQ(fire->speed, s.speed) << "the kind's stats are read";
    frames(1);
    EXPECT_EQ(tagged("ShooterSign").size(), 1u);
    EXPECT_EQ(tagged("ShooterBullet").size(), 1u);
  }
}

TEST_F(ShooterSelectionTest, SelectingDestroysEveryShooterBodyAndBulletIncludingBulletsInFlight) {
  selectSaved();
  // These references are taken before the selection. A Ref to a destroyed object tests false,
  // which is how the checks below see each one go.
  const Ref<SceneObject> oldTemplate = fire->FIRE;
  const Ref<SceneObject> inFlight = engine.instantiate(*fire->FIRE.get());
  // The gun knows nothing of this object and it shares only the tag, so its removal shows that the
  // clean-up goes by tag.
  const Ref<SceneObject> strayBody = engine.createObject("Stray");
  strayBody.get()->setTag("ShooterSign");

  screen->SelectCharacther(true, nullptr, "2");
  frames(1);
  EXPECT_FALSE(oldTemplate);
  EXPECT_FALSE(inFlight);
  EXPECT_FALSE(strayBody);
  EXPECT_EQ(tagged("ShooterBullet"), std::vector<SceneObject*>{fire->FIRE.get()});
  EXPECT_EQ(tagged("ShooterSign"), std::vector<SceneObject*>{fire->FIRE_POINT.get()});
}

TEST_F(ShooterSelectionTest, TheTemplateIsParkedFrozenAndTheBodyStandsAtTheStart) {
  selectSaved();
  SceneObject* parked = fire->FIRE.get();
  ASSERT_NE(parked, nullptr);
  // Aim markers and shots share one template, which is an instance in the scene and not the stored
  // asset.
  EXPECT_EQ(fire->TrajectoryPointPrefeb.get(), parked);
  EXPECT_FALSE(parked->isAsset());
  EXPECT_EQ(parked->position(), glm::vec3(100.0f, 100.0f, 100.0f));
  // glm takes w first, so this is the identity rotation.
  EXPECT_EQ(parked->rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(parked->getComponent<Rigidbody>()->constraints(), Rigidbody::FreezeAll);
  frames(10);
  EXPECT_EQ(parked->position(), glm::vec3(100.0f, 100.0f, 100.0f)) << "it stays parked";

  SceneObject* shooter = fire->FIRE_POINT.get();
  EXPECT_EQ(shooter->position(), glm::vec3(5.0f, 1.2f, 14.0f));
  EXPECT_EQ(shooter->rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(ShooterSelectionTest, TheSizeFactorWidensBothBodiesAndLeavesTheirHeight) {
  struct Case {
    std::vector<float> scale;
    glm::vec3 expected;
  };
  // The first number scales x and z, so {1.1, 1.0} gives (1.1, 1.0, 1.1); an empty list leaves the
  // size at 1. The second pass overwrites what the first one saved.
  for (const Case& c : std::vector<Case>{{{1.1f, 1.0f}, {1.1f, 1.0f, 1.1f}}, {{}, {1.0f, 1.0f, 1.0f}}}) {
    SCOPED_TRACE(c.expected.x);
    SaveLoadCache::save_double(SaveLoadCache::prismboost, "scale", c.scale);
    selectSaved();
    EXPECT_EQ(fire->FIRE.get()->localScale(), c.expected);
    EXPECT_EQ(fire->FIRE_POINT.get()->localScale(), c.expected);
  }
}

TEST_F(ShooterSelectionTest, ReadingTheSizeAgainUsesThePrismFileForEveryKind) {
  // The files differ so that a size reveals its source: 1.5 is the prism's, 0.8 the cube's. The
  // 2.0 must not reach the height, which stays 1.0.
  SaveLoadCache::save_double(SaveLoadCache::prismboost, "scale", {1.5f, 2.0f});
  SaveLoadCache::save_double(SaveLoadCache::cubeboost, "scale", {0.8f, 1.0f});
  screen->SelectCharacther(true, fire, "2");
  EXPECT_EQ(fire->FIRE_POINT.get()->localScale(), glm::vec3(0.8f, 1.0f, 0.8f)) << "selection reads the kind's file";
  screen->set_scale(true);
  EXPECT_EQ(fire->FIRE_POINT.get()->localScale(), glm::vec3(0.8f, 1.0f, 0.8f));
  // The cube is still selected, yet its bodies go from 0.8 to 1.5; the call with true left the
  // size alone.
  screen->set_scale(false);
  EXPECT_EQ(fire->FIRE.get()->localScale(), glm::vec3(1.5f, 1.0f, 1.5f));
  EXPECT_EQ(fire->FIRE_POINT.get()->localScale(), glm::vec3(1.5f, 1.0f, 1.5f));
}

// A number that is no kind is the prism, as a damaged save's kind is.
TEST_F(ShooterSelectionTest, TheKindTextChoosesTheKindAndAnyOtherNumberBuildsThePrism) {
  selectSaved();
  struct Case {
    const char* text;
    std::int32_t kind;
    const char* body;
    float speed;
  };
  // "7" follows the cylinder and "-1" the cube, so the prism found there is newly built and no
  // leftover. The number saved is 0, not the 7 that was asked for.
  const std::vector<Case> cases = {{"1", 1, "CylinderSign(Clone)", 4.0f},
                                   {"7", 0, "PrismSign(Clone)", 5.0f},
                                   {"2", 2, "CubeSign(Clone)", 3.0f},
                                   {"-1", 0, "PrismSign(Clone)", 5.0f},
                                   {"not a number", 0, "PrismSign(Clone)", 5.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    screen->SelectCharacther(true, nullptr, c.text);
    EXPECT_EQ(screen->character, c.kind);
    EXPECT_EQ(savedKind(), c.kind);
    EXPECT_EQ(fire->FIRE_POINT.get()->name(), c.body);
    EXPECT_EQ(fire->speed, c.speed);
    frames(1);
  }
  // With false the text is ignored: the kind goes from 0 to 1, whereas "7" taken as a choice would
  // give 0.
  screen->SelectCharacther(false, nullptr, "7");
  EXPECT_EQ(screen->character, 1) << "the button advances from the prism";
}

TEST_F(ShooterSelectionTest, SwitchingKindsRebuildsTheRigOnlyWhileAimModeWaitsForPlay) {
  manager->GameEnded = true;
  selectSaved();
  EXPECT_EQ(muzzle->childCount(), 1) << "no aim mode, no rig";

  screen->aim_ads = true;
  screen->SelectCharacther(false, nullptr, "");
  frames(1);
  ASSERT_EQ(muzzle->childCount(), 2);
  // Two suffixes, because the template is itself a clone of the stored prefab and the marker is a
  // clone of the template.
  EXPECT_EQ(muzzle->child(1)->child(5)->name(), "CylinderBullet(Clone)(Clone)");

  screen->SelectCharacther(false, nullptr, "");
  frames(1);
  // Still two children: the new rig replaced the old one instead of joining it.
  ASSERT_EQ(muzzle->childCount(), 2);
  EXPECT_EQ(muzzle->child(1), fire->temp_aim.get());
  ASSERT_EQ(muzzle->child(1)->childCount(), 10);
  EXPECT_EQ(muzzle->child(1)->child(5)->name(), "CubeBullet(Clone)(Clone)");
  // One template plus ten markers; markers left from the cylinder's rig would raise the count.
  EXPECT_EQ(tagged("ShooterBullet").size(), 11u) << "the parked template and the new markers";
}

TEST_F(ShooterSelectionTest, ATemplateIsReadFromTheResourcesWithoutBeingPlaced) {
  // Counted beforehand, so that the same count at the end shows the read put no bullet into the
  // scene.
  const std::size_t bullets = tagged("ShooterBullet").size();
  SceneObject* stored = screen->getir_lan("Prefabs/ShooterPrefabs/CubeBullet");
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(stored->isAsset());
  EXPECT_EQ(screen->getir_lan("Prefabs/ShooterPrefabs/Nothing"), nullptr);
  EXPECT_EQ(tagged("ShooterBullet").size(), bullets);
}

}  // namespace
}  // namespace topple::shootingtest
