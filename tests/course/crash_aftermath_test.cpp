/*
 * Checks what clearCrashAftermath does to boxes that were touching the control line or a shooter
 * body when the run ended, and to boxes that strike either one in the second that follows. Touches
 * are made by calling the contact handlers directly with contactWith, so no box has to be steered
 * into anything. Frames are then run to tell a box that is switched off at once from one that is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <string>

#include "course/control_line.h"
#include "course/course_test_fixture.h"
#include "course/crash_aftermath.h"
#include "course/signs.h"
#include "platform/animation/particle_emitter.h"

namespace topple::coursetest {
namespace {

// The control line and a shooter body, as a crash leaves them: the run is over and the boxes
// that touch them now are not handled.
class CrashAftermathTest : public CourseTest {
 protected:
  CrashAftermathTest() : CourseTest({.gun = false, .controlLine = true, .shooterTemplates = false}) {
    line = scene().controlLine;
    SceneObject* body = engine.createObject("Sign");
    body->setTag("ShooterSign");
    body->addComponent<BoxCollider>();
    body->addComponent<Rigidbody>()->setKinematic(true);
    engine.createObject("Bronze", body)->addComponent<animation::ParticleEmitter>();
    signs = body->addComponent<Signs>();
    // The base constructor leaves a run in progress, so the crashed state has to be set here,
    // after it.
    gm().GameEnded = true;
  }

  SceneObject* floatingBox(const std::string& tag, float x) {
    SceneObject* o = box(tag, {x, 5.0f, 40.0f}, boxContainer());
    // Without gravity the box stays where it is put; the tests place these unit boxes 3 apart so
    // that they don't touch each other.
    o->getComponent<Rigidbody>()->setUseGravity(false);
    return o;
  }

  ControlLine* line = nullptr;
  Signs* signs = nullptr;
};

TEST_F(CrashAftermathTest, AContinueTakesTheBoxesStillTouchingTheLineOrTheBodyOutOfPlayAtOnce) {
  Ref<SceneObject> onLine = floatingBox("Death_10", 0.0f);
  Ref<SceneObject> onBody = floatingBox("Death_15", 3.0f);
  Ref<SceneObject> leftLine = floatingBox("Death_10", 6.0f);
  Ref<SceneObject> block = floatingBox("block", 9.0f);
  SceneObject* finishedLevel = engine.createObject("Finished level");
  Ref<SceneObject> putAway = box("Death_10", {12.0f, 5.0f, 40.0f}, finishedLevel);
  // This touch begins while the box's level is still active, and the test never ends it before the
  // level is switched off.
  line->onContactBegin(contactWith(putAway.get()));
  finishedLevel->setActive(false);
  line->onContactBegin(contactWith(onLine.get()));
  line->onContactBegin(contactWith(leftLine.get()));
  signs->onContactBegin(contactWith(onBody.get()));
  signs->onContactBegin(contactWith(block.get()));
  Contact ended = contactWith(leftLine.get());
  line->onContactEnd(ended);
  EXPECT_FLOAT_EQ(gm().health, 1.0f) << "the run is over: touches do no harm";

  clearCrashAftermath(engine);
  EXPECT_FALSE(onLine.get()->activeSelf()) << "out of the physics world before the next step";
  EXPECT_FALSE(onBody.get()->activeSelf());
  EXPECT_TRUE(leftLine.get()->activeSelf()) << "no longer touching";
  EXPECT_TRUE(block.get()->activeSelf()) << "does no damage";
  frames(1);
  EXPECT_FALSE(onLine);
  EXPECT_FALSE(onBody);
  EXPECT_TRUE(leftLine);
  EXPECT_TRUE(block);
  EXPECT_TRUE(putAway) << "its level was put away";
  // Four boxes went into the container and two were destroyed, which leaves leftLine and block.
  EXPECT_EQ(boxContainer()->childCount(), 2);
}

TEST_F(CrashAftermathTest, ForASecondAfterAContinueBoxesThatStrikeAreRemovedWithoutHarm) {
  // Less than one Death_10 box takes, so a single harmful touch would end the run, as the last
  // expectation shows.
  gm().health = 0.05f;
  clearCrashAftermath(engine);
  gm().GameEnded = false;
  // At 0.02 seconds a frame this is 0.98 seconds, just inside the second.
  for (int i = 0; i < 49; ++i) frames(1);
  Ref<SceneObject> onLine = floatingBox("Death_10", 0.0f);
  Ref<SceneObject> onBody = floatingBox("Death_10", 3.0f);
  line->onContactBegin(contactWith(onLine.get()));
  signs->onContactBegin(contactWith(onBody.get()));
  frames(1);
  EXPECT_FALSE(onLine);
  EXPECT_FALSE(onBody);
  EXPECT_FLOAT_EQ(gm().health, 0.05f);
  EXPECT_FALSE(gm().GameEnded);

  frames(1);
  signs->onContactBegin(contactWith(floatingBox("Death_10", 6.0f)));
  EXPECT_TRUE(gm().GameEnded) << "a second on, boxes hurt again";
}

}  // namespace
}  // namespace topple::coursetest
