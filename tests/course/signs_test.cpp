/*
 * Checks how a shooter body with the Signs component reacts to what strikes it: the struck
 * object's removal, the particle burst, the loss of health and the release of the finish line. The
 * fixture builds the body after the course's screens, because Signs looks up its references when
 * it is created. Most tests call onContactBegin directly with a made-up contact, which keeps
 * physics timing out of the result; one lets a moving box hit the body for real.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course/course_test_fixture.h"
#include "course/signs.h"
#include "platform/animation/particle_emitter.h"
#include "platform/engine/asset_library.h"

namespace topple::coursetest {
namespace {

// A shooter body as the kinds build it: kinematic, solid, with its "Bronze" emitter, made
// after the screens it looks up.
class SignsTest : public CourseTest {
 protected:
  SignsTest() {
    body = engine.createObject("Sign");
    body->setTag("ShooterSign");
    body->setPosition({0.0f, 0.5f, 0.0f});
    body->addComponent<BoxCollider>();
    body->addComponent<Rigidbody>()->setKinematic(true);
    // The emitter child must exist before Signs is added, since the component finds it at
    // creation.
    SceneObject* bronze = engine.createObject("Bronze", body);
    bronze->addComponent<animation::ParticleEmitter>();
    signs = body->addComponent<Signs>();
  }

  // Counts the particles present now, so a test that runs several strikes has to compare the
  // counts before and after each one.
  std::size_t particles() { return signs->TheParticles.get()->particleCount(); }

  SceneObject* body = nullptr;
  Signs* signs = nullptr;
};

TEST_F(SignsTest, FindsItsReferencesAtCreation) {
  EXPECT_EQ(signs->bsl.get(), preLevelScreen);
  EXPECT_EQ(signs->finish_line.get(), finishLine);
  EXPECT_EQ(signs->crashScreen.get(), crashScreen);
  EXPECT_EQ(signs->crashScreenAnimator.get(), crashAnimator);
  EXPECT_EQ(signs->BarFillProgressObject.get(), &healthBar->object());
  EXPECT_EQ(signs->BarFillProgress.get(), healthBar);
  EXPECT_EQ(signs->TheParticles.get(), body->find("Bronze")->getComponent<animation::ParticleEmitter>());
}

// The number in a Death tag is a percentage of full health: Death_20 takes 1.0 to 0.8, and Death_0
// takes nothing yet still bursts and is removed. Harmless boxes give 5 particles, Death boxes 15
// and other tags none.
TEST_F(SignsTest, WhatStrikesTheBodyIsRemovedWithABurstAndBoxesHurt) {
  struct Case {
    std::string tag;
    float health;
    std::size_t particles;
    bool removed;
  };
  const std::vector<Case> cases = {
      {"block", 1.0f, 5, true},    {"Diamond", 1.0f, 5, true},   {"Death_20", 0.8f, 15, true},
      {"Death_0", 1.0f, 15, true}, {"Untagged", 1.0f, 0, false}, {"fire", 1.0f, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Health, bar and crash animation are put back for each case, so that a loss from one row
    // cannot show up in the next.
    gm().health = 1.0f;
    healthBar->setFillAmount(1.0f);
    crashAnimator->setEnabled(false);
    const int diamonds = gm().main_diamond;
    const std::size_t before = particles();
    // The box stands 5 units away, out of reach of the body, so the only contact is the one passed
    // in by hand.
    SceneObject* hit = box(c.tag, {0.0f, 0.5f, 5.0f});
    Ref<SceneObject> hitRef = hit;

    signs->onContactBegin(contactWith(hit));
    EXPECT_FLOAT_EQ(gm().health, c.health);
    EXPECT_FLOAT_EQ(healthBar->fillAmount(), c.health);
    EXPECT_EQ(crashPlayed(), c.health < 1.0f);
    EXPECT_EQ(particles() - before, c.particles);
    EXPECT_EQ(gm().main_diamond, diamonds);
    EXPECT_FALSE(hit->getComponent<MeshCollider>()->isTrigger()) << "the body leaves the box's collider alone";
    // Removal waits for the end of the frame; the Ref turns empty only after it.
    frames(1);
    EXPECT_EQ(!hitRef, c.removed);
    if (hitRef) engine.destroy(hitRef.get());
  }
}

TEST_F(SignsTest, ContactsWhileTheRunIsOverAreIgnoredCheckIncluded) {
  gm().GameEnded = true;
  Ref<SceneObject> hit = box("block", {0.0f, 0.5f, 5.0f});
  signs->onContactBegin(contactWith(hit.get()));
  frames(1);
  EXPECT_TRUE(hit);
  EXPECT_EQ(particles(), 0u);
  EXPECT_FALSE(finishLineReleased());
}

TEST_F(SignsTest, TheLastBoxStrikingTheBodyReleasesNothingUntilTheNextContact) {
  SceneObject* last = box("Death_25", {0.0f, 0.5f, 4.0f}, boxContainer());
  // Without gravity the box flies level along z and meets the body at its own height.
  auto* lastBody = last->getComponent<Rigidbody>();
  lastBody->setUseGravity(false);
  frames(1);
  lastBody->setVelocity({0.0f, 0.0f, -10.0f});
  Ref<SceneObject> lastRef = last;
  for (int i = 0; i < 50 && lastRef; ++i) frames(1);
  ASSERT_FALSE(lastRef) << "the box never struck the body";
  EXPECT_FLOAT_EQ(gm().health, 0.75f);
  EXPECT_EQ(particles(), 15u);
  // The striking box still counts as present while its own contact is handled, so the check for
  // remaining boxes finds one. Any later contact, even with an untagged object, then finds none
  // and releases the line.
  EXPECT_FALSE(finishLineReleased());

  signs->onContactBegin(contactWith(box("Untagged", {0.0f, 0.5f, 5.0f})));
  EXPECT_TRUE(finishLineReleased());
}

TEST_F(SignsTest, EveryKindsBodyTemplateCarriesSigns) {
  AssetLibrary library{TOPPLE_SOURCE_DIR "/assets"};
  for (const std::string kind : {"Prism", "Cylinder", "Cube"}) {
    SCOPED_TRACE(kind);
    SceneObject* found = library.loadResource(engine, "Prefabs/ShooterPrefabs/" + kind + "Sign");
    ASSERT_NE(found, nullptr);
    // The placed copy must refer to its own emitter and to this scene's finish line, which is why
    // the references are read from the copy and not from the loaded template.
    SceneObject* placed = engine.instantiate(*found, {0.0f, 0.5f, 0.0f}, glm::quat(1, 0, 0, 0));
    const Signs* placedSigns = placed->getComponent<Signs>();
    ASSERT_NE(placedSigns, nullptr);
    EXPECT_EQ(placedSigns->TheParticles.get(), placed->find("Bronze")->getComponent<animation::ParticleEmitter>());
    EXPECT_EQ(placedSigns->finish_line.get(), finishLine);
    engine.destroy(placed);
  }
}

}  // namespace
}  // namespace topple::coursetest
