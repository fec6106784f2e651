/*
 * Pins down when the engine destroys objects and components, which moments they still receive, and
 * what handles say afterwards. Recorder components write their moments to a log, and take()
 * returns that log and empties it. Tests about moments therefore run a frame and discard the log
 * before the part they check, so creation does not show up in it. A recorder's react callback lets
 * a test act from inside a moment, which is how destruction in the middle of a frame is provoked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/recording_component.h"

namespace topple::enginetest {
namespace {

// Has no behaviour and records nothing, so it can be destroyed or left behind without touching the
// log.
class DestroyTestMarker : public Component {};

using EngineDestroy = EngineTest;
using EngineHandles = EngineTest;

TEST_F(EngineDestroy, TakesEffectAtEndOfFrameAndChildCountsUntilThen) {
  SceneObject* parent = engine.createObject("parent");
  SceneObject* child = recorded("child", parent);
  frame();
  take();
  int childrenSeenLate = -1;
  // The request is made in the child's frame moment, yet its late moment still runs and the parent
  // still counts it there. Only the end of the frame removes it, after disable and destroy.
  recorderOf(child).react = [&](Recorder& self, std::string_view moment) {
    if (moment == "frame") engine.destroy(&self.object());
    if (moment == "late") childrenSeenLate = parent->childCount();
  };
  const Ref<SceneObject> ref(child);
  frame();
  EXPECT_EQ(take(), MomentLog({"child:frame", "child:late", "child:disable", "child:destroy"}));
  EXPECT_EQ(childrenSeenLate, 1);
  EXPECT_EQ(parent->childCount(), 0);
  EXPECT_FALSE(ref);
}

TEST_F(EngineDestroy, ObjectMadeAndDestroyedInOneFrameNeverStarts) {
  SceneObject* spawner = recorded("spawner");
  frame();
  take();
  recorderOf(spawner).react = [this](Recorder& self, std::string_view moment) {
    if (moment != "frame") return;
    // Adding the recorder runs create and enable at once, in the middle of the spawner's frame
    // moment. The request then takes hold at the end of that frame, so "short" gets no frame or
    // late moment of its own.
    engine.destroy(recorded("short"));
    self.react = {};
  };
  frame();
  frame();
  EXPECT_EQ(take(), MomentLog({"spawner:frame", "short:create", "short:enable", "spawner:late", "short:disable",
                               "short:destroy", "spawner:frame", "spawner:late"}));
}

TEST_F(EngineDestroy, DestroyingTwiceOrOverlappingDestroysOnce) {
  SceneObject* parent = recorded("parent");
  SceneObject* child = recorded("child", parent);
  frame();
  take();
  // Five requests overlap here: the parent twice at once and once with a delay, the child both
  // ways as well. The log must still show one disable and one destroy for each, with both disables
  // ahead of the first destroy.
  engine.destroy(parent);
  engine.destroy(parent);
  engine.destroy(parent, 0.5f);
  engine.destroy(child, 0.25f);  // goes with its parent first
  engine.destroy(child);
  frame();
  EXPECT_EQ(take(), MomentLog({"parent:frame", "child:frame", "parent:late", "child:late", "parent:disable",
                               "child:disable", "parent:destroy", "child:destroy"}));
  // Further frames would bring to light a delayed request that acted on an object already gone.
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_TRUE(take().empty());
  EXPECT_TRUE(engine.roots().empty());
}

TEST_F(EngineDestroy, DisableRunsForLiveComponentsDestroyOnlyForCreatedOnes) {
  SceneObject* root = recorded("root");
  SceneObject* sleeping = recorded("sleeping", root);  // created, then disabled
  recorderOf(sleeping).setEnabled(false);
  SceneObject* never = engine.createObject("never", root);  // never active: never created
  // Deactivated before the recorder is added, because adding it to an active object would run
  // create and the component would then be owed a destroy.
  never->setActive(false);
  never->addComponent<Recorder>();
  frame();
  take();
  engine.destroy(root);
  frame();
  // "sleeping" had its disable moment when it was switched off, before the log was emptied, so
  // only destroy is left for it. "never" does not appear at all.
  EXPECT_EQ(take(), MomentLog({"root:frame", "root:late", "root:disable", "root:destroy", "sleeping:destroy"}));
}

TEST_F(EngineDestroy, DelayCountsGameTime) {
  struct Case {
    float timeScale;
    int framesAlive;  // frames of 0.25 s after destroy(object, 0.5) that the object outlives
  };
  // At scale 1 a frame adds 0.25 s, so a delay of 0.5 s is outlived for one frame and ends with
  // the second. At scale 0.5 a frame adds 0.125 s and the fourth one ends it. At scale 0 the game
  // clock stands still and the object stays.
  for (const Case c : {Case{1.0f, 1}, Case{0.5f, 3}, Case{0.0f, 100}}) {
    SCOPED_TRACE(c.timeScale);
    engine.time().timeScale = c.timeScale;
    SceneObject* object = engine.createObject("doomed");
    const Ref<SceneObject> ref(object);
    engine.destroy(object, 0.5f);
    // Here only the component is destroyed, so the delay is checked for components as well as for
    // whole objects.
    const Ref<Component> componentRef(engine.createObject("holder")->addComponent<DestroyTestMarker>());
    engine.destroy(componentRef.get(), 0.5f);
    for (int i = 0; i < c.framesAlive; ++i) frame(0.25f);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(componentRef);
    // A stopped clock has used up none of the delay, so once it runs at full speed two frames of
    // 0.25 s are needed. The other scales are one frame short.
    engine.time().timeScale = c.timeScale == 0.0f ? 1.0f : c.timeScale;
    const int framesLeft = c.timeScale == 0.0f ? 2 : 1;
    for (int i = 0; i < framesLeft; ++i) frame(0.25f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(componentRef);
  }
}

TEST_F(EngineDestroy, ComponentGoesAloneAndIsHiddenFromLookupsAtOnce) {
  SceneObject* object = recorded("o");
  object->addComponent<DestroyTestMarker>();
  frame();
  take();
  // Fetched before the request, since getComponent stops returning the component as soon as it is
  // marked.
  Recorder* recorder = object->getComponent<Recorder>();
  const Ref<Component> ref(recorder);
  engine.destroy(recorder);
  EXPECT_EQ(object->getComponent<Recorder>(), nullptr);
  EXPECT_TRUE(ref) << "still exists until the end of the frame";
  frame();
  // Hidden from lookups does not mean idle: the component still goes through its frame and late
  // moments before it is disabled.
  EXPECT_EQ(take(), MomentLog({"o:frame", "o:late", "o:disable", "o:destroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(object->components().size(), 1u);
  EXPECT_NE(object->getComponent<DestroyTestMarker>(), nullptr);
}

TEST_F(EngineDestroy, DestroyMomentMayDestroyMoreInTheSameFrame) {
  SceneObject* other = recorded("other");
  SceneObject* first = recorded("first");
  recorderOf(first).react = [&](Recorder&, std::string_view moment) {
    // The request arrives while the end-of-frame destruction is already running. It must be picked
    // up in the same pass, so "other" gets its disable and destroy after those of "first" and not
    // a frame later.
    if (moment == "destroy") engine.destroy(other);
  };
  frame();
  take();
  engine.destroy(first);
  frame();
  EXPECT_EQ(take(), MomentLog({"other:frame", "first:frame", "other:late", "first:late", "first:disable",
                               "first:destroy", "other:disable", "other:destroy"}));
  EXPECT_TRUE(engine.roots().empty());
}

TEST_F(EngineDestroy, TreeKeepsItsShapeWhileItsDestroyMomentsRun) {
  SceneObject* dying = recorded("dying");
  SceneObject* child = recorded("child", dying);
  SceneObject* outsider = engine.createObject("outsider");
  Ref<SceneObject> spawned;
  // Runs in the middle of the tree's removal and tries to move a child out, bring a stranger in,
  // revive the object and add a new child. The expected log holds none of this: no second enable,
  // and nothing from the recorder on "spawned".
  recorderOf(dying).react = [&](Recorder& self, std::string_view moment) {
    if (moment != "destroy") return;
    child->setParent(nullptr);       // refused: it is going
    outsider->setParent(dying);      // refused: it would go without its moments
    self.object().setActive(false);  // no way back to life
    self.object().setActive(true);
    spawned = engine.createObject("spawned", dying);  // made inactive, goes with its parent
    spawned.get()->addComponent<Recorder>();
  };
  const Ref<SceneObject> childRef(child);
  frame();
  take();
  std::vector<std::string> warnings;
  // The sink holds a reference to the local warnings, so the previous one has to be put back
  // before the test returns.
  auto previous = log::setSink([&](log::Level level, std::string_view message) {
    if (level == log::Level::Warning) warnings.emplace_back(message);
  });
  engine.destroy(dying);
  frame();
  log::setSink(std::move(previous));
  EXPECT_EQ(take(), MomentLog({"dying:frame", "child:frame", "dying:late", "child:late", "dying:disable",
                               "child:disable", "dying:destroy", "child:destroy"}));
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(spawned);
  // A child that had slipped out would now be a root, and an outsider taken in would be gone. One
  // root, the outsider, rules out both.
  ASSERT_EQ(engine.roots().size(), 1u);
  EXPECT_EQ(engine.roots().front(), outsider);
  EXPECT_EQ(outsider->parent(), nullptr);
  EXPECT_EQ(warnings.size(), 2u);
  frame();
  EXPECT_TRUE(take().empty());
}

TEST_F(EngineHandles, TestFalseOnceDestroyedEvenAfterSlotReuse) {
  SceneObject* object = engine.createObject("old");
  DestroyTestMarker* marker = object->addComponent<DestroyTestMarker>();
  const Ref<SceneObject> objectRef(object);
  const Ref<DestroyTestMarker> markerRef(marker);
  const Ref<Component> asComponent(markerRef);
  // Noted while the object exists, because the pointer may not be followed after the destroying
  // frame.
  const ObjectRegistry::Id oldId = object->registryId();
  EXPECT_EQ(objectRef.get(), object);
  EXPECT_EQ(asComponent.get(), marker);

  engine.destroy(object);
  frame();
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(markerRef);
  EXPECT_FALSE(asComponent);

  // The registry hands out the freed slots again; the old handles must not see the newcomers.
  std::vector<SceneObject*> newcomers;
  // The object and its marker both gave up a slot, and which is handed out first is up to the
  // registry. Several new objects are made and the one that landed in the old object's slot is
  // picked out.
  for (int i = 0; i < 4; ++i) newcomers.push_back(engine.createObject("new"));
  SceneObject* reuser = nullptr;
  for (SceneObject* n : newcomers)
    if (n->registryId().slot == oldId.slot) reuser = n;
  ASSERT_NE(reuser, nullptr) << "the test needs the old slot reused";
  // The slot is occupied again, so a handle that compared the slot alone would now find the
  // newcomer. The generation is what tells them apart.
  EXPECT_FALSE(objectRef);
  EXPECT_EQ(objectRef.get(), nullptr);
  EXPECT_TRUE(Ref<SceneObject>(reuser));
  EXPECT_FALSE(Ref<SceneObject>());
  EXPECT_FALSE(Ref<SceneObject>(nullptr));
}

TEST_F(EngineHandles, AreEqualWhenTheyNameTheSameSlotAndGeneration) {
  SceneObject* first = engine.createObject("first");
  SceneObject* second = engine.createObject("second");
  const Ref<SceneObject> firstRef(first), secondRef(second), firstAgain(first);
  DestroyTestMarker* marker = first->addComponent<DestroyTestMarker>();
  // Braces are needed: with parentheses the line would declare a function taking a parameter
  // called marker.
  const Ref<Component> asComponent{Ref<DestroyTestMarker>(marker)};
  EXPECT_EQ(firstRef, firstAgain);
  EXPECT_NE(firstRef, secondRef);
  EXPECT_EQ(asComponent, Ref<Component>(marker)) << "a converted handle names the same object";

  engine.destroy(first);
  engine.destroy(second);
  frame();
  // Both handles resolve to null by now, so comparing the pointers would call them equal.
  // Comparing slot and generation keeps them distinct, and also different from the empty handle.
  EXPECT_NE(firstRef, secondRef) << "two stale handles to different objects";
  EXPECT_EQ(firstRef, firstAgain) << "two stale handles to one object";
  EXPECT_NE(firstRef, Ref<SceneObject>()) << "a stale handle is not the empty one";
}

}  // namespace
}  // namespace topple::enginetest
