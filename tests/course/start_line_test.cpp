/*
 * Checks that a body entering the start line switches off the pristine level copy held under
 * `temp_cubes`, and that an inactive or absent copy is tolerated.
 */
#include <gtest/gtest.h>

#include <vector>

#include "course/course_test_fixture.h"
#include "course/start_line.h"

namespace topple::coursetest {
namespace {

using StartLineTest = CourseTest;

TEST_F(StartLineTest, WhatEntersDeactivatesAnActivePristineCopyOnly) {
  struct Case {
    const char* name;
    // Serves both as the switch for creating the copy and as the expected child count at the end,
    // which shows that the copy is deactivated, not destroyed.
    int copies;
    bool copyActive;
  };
  for (const Case& c :
       std::vector<Case>{{"active copy", 1, true}, {"inactive copy", 1, false}, {"no copy", 0, false}}) {
    SCOPED_TRACE(c.name);
    SceneObject* holder = engine.createObject("TempCubes");
    SceneObject* copy = c.copies ? engine.createObject("0(Clone)", holder) : nullptr;
    SceneObject* inner = copy ? engine.createObject("Boxes", copy) : nullptr;
    if (copy) copy->setActive(c.copyActive);
    SceneObject* lineObject = engine.createObject("StartLine");
    lineObject->setLocalScale({10.0f, 4.0f, 1.0f});
    lineObject->addComponent<BoxCollider>()->setTrigger(true);
    lineObject->addComponent<StartLine>()->temp_cubes = holder;
    // The body is created at the origin, already inside the line's 10 by 4 by 1 trigger, so it
    // counts as entering without having to move.
    SceneObject* body = engine.createObject("Body");
    body->addComponent<BoxCollider>();
    body->addComponent<Rigidbody>()->setKinematic(true);
    frames(3);
    if (copy) {
      EXPECT_FALSE(copy->activeSelf());
      // Deactivating a parent leaves each child's own flag alone, so the contents reappear
      // unchanged when the copy is activated again.
      EXPECT_TRUE(inner->activeSelf()) << "the copy keeps its own contents as they were";
    }
    EXPECT_EQ(holder->childCount(), c.copies);
    for (SceneObject* o : {holder, lineObject, body}) engine.destroy(o);
    frames(1);
  }
}

}  // namespace
}  // namespace topple::coursetest
