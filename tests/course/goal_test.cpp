/*
 * Checks that a goal touched by the object tagged "ShooterSign" hides the keep-going button, ends
 * the run and writes the game manager's coin and diamond totals to the save store. The goal is
 * tried both as a trigger and as a solid moving body, since the two report a touch in different
 * ways. Other tags must change nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/save_load_cache.h"
#include "course/course_test_fixture.h"
#include "course/goal.h"

namespace topple::coursetest {
namespace {

class GoalTest : public CourseTest {
 protected:
  GoalTest() {
    keepGoing = engine.createObject("KeepGoing");
    // Both totals differ from 0, the value expected while nothing has been saved, so a save cannot
    // go unnoticed.
    gm().main_coin = 12;
    gm().main_diamond = 3;
  }

  // A goal at z = 10, solid and moving onto the toucher or a trigger waiting for it.
  Goal* goal(bool trigger) {
    SceneObject* o = engine.createObject("Goal");
    o->setPosition({0.0f, 0.5f, 10.0f});
    o->setLocalScale({10.0f, 1.0f, 1.0f});
    o->addComponent<BoxCollider>()->setTrigger(trigger);
    // Only the solid goal gets a body, because it has to move; without gravity it stays level with
    // the toucher.
    if (!trigger) o->addComponent<Rigidbody>()->setUseGravity(false);
    auto* g = o->addComponent<Goal>();
    g->keepgoin_button = keepGoing;
    if (!trigger) {
      frames(1);
      o->getComponent<Rigidbody>()->setVelocity({0.0f, 0.0f, -20.0f});
    }
    return g;
  }

  // A kinematic body at z = 9.5, where a trigger goal overlaps it at once.
  void toucher(const std::string& tag) {
    SceneObject* o = engine.createObject("Toucher");
    o->setTag(tag);
    o->setPosition({0.0f, 0.5f, 9.5f});
    o->addComponent<BoxCollider>();
    // Being kinematic, the toucher is not pushed away when the solid goal runs into it.
    o->addComponent<Rigidbody>()->setKinematic(true);
  }

  int saved(const std::string& key) { return SaveLoadCache::Load(SaveLoadCache::main, key); }

  SceneObject* keepGoing = nullptr;
};

TEST_F(GoalTest, TheShooterBodyFinishesTheLevelAndSavesTheTotals) {
  for (const bool trigger : {true, false}) {
    SCOPED_TRACE(trigger ? "trigger goal" : "solid goal");
    // The first pass leaves the button hidden, the run ended and the totals saved. Without this
    // reset the second pass would succeed even if the solid goal did nothing.
    keepGoing->setActive(true);
    gm().GameEnded = false;
    SaveLoadCache::Save(SaveLoadCache::main, "coin", 0);
    SaveLoadCache::Save(SaveLoadCache::main, "diamond", 0);
    Goal* g = goal(trigger);
    toucher("ShooterSign");
    frames(10);
    EXPECT_FALSE(keepGoing->activeSelf());
    EXPECT_TRUE(gm().GameEnded);
    EXPECT_EQ(saved("coin"), 12);
    EXPECT_EQ(saved("diamond"), 3);
    // No pointer to the toucher is kept, so it is found by name. It has to go along with the goal,
    // or it would touch the next one.
    for (SceneObject* root : engine.roots())
      if (root->name() == "Toucher") engine.destroy(root);
    engine.destroy(&g->object());
    frames(1);
  }
}

TEST_F(GoalTest, AnythingButTheShooterBodyIsIgnored) {
  // "ShooterBullet" shares its beginning with the accepted tag, so a goal that compared only a
  // prefix would fail here.
  for (const std::string tag : {"ShooterBullet", "Death_10", "Untagged"}) {
    SCOPED_TRACE(tag);
    Goal* g = goal(true);
    toucher(tag);
    frames(5);
    EXPECT_TRUE(keepGoing->activeSelf());
    EXPECT_FALSE(gm().GameEnded);
    EXPECT_EQ(saved("coin"), 0);
    for (SceneObject* root : engine.roots())
      if (root->name() == "Toucher") engine.destroy(root);
    engine.destroy(&g->object());
    frames(1);
  }
}

}  // namespace
}  // namespace topple::coursetest
