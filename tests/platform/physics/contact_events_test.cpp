/*
 * Checks which contact and trigger events listeners receive, in which order and with what data. A
 * ContactListener writes entries of the form listener:kind:other into a log shared by the whole
 * fixture, and take() hands the log over and empties it, so each check covers what happened since
 * the last one. Tests that give the floor no listener see one side of a contact. Some listeners
 * also carry a react function, which changes the scene while events are being delivered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/physics_test_fixture.h"

namespace topple::physicstest {
namespace {

using ContactEvents = PhysicsTest;

// The floor is given a listener too, so both sides of the contact are recorded. The long run shows
// that resting and falling asleep add neither a second begin nor an end.
TEST_F(ContactEvents, ABoxDroppedOnTheFloorBeginsOnceAndEndsOnceWhenLiftedAway) {
  SceneObject* floorObject = floor(true);
  SceneObject* box = this->box("Box", {0.0f, 2.0f, 0.0f});
  steps(200);  // lands, settles and falls asleep
  // Side by side in the order the colliders joined the world: the floor's first.
  EXPECT_EQ(take(), (EventLog{"Floor:begin:Box", "Box:begin:Floor"}));

  const Contact& hit = box->getComponent<ContactListener>()->begins.at(0);
  EXPECT_EQ(hit.other, floorObject);
  EXPECT_EQ(hit.thisCollider, box->getComponent<BoxCollider>());
  EXPECT_EQ(hit.otherCollider, floorObject->getComponent<BoxCollider>());
  EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f) << "from the floor towards the box";
  // The box falls 1.5, from a centre height of 2.0 to 0.5. At a gravity of 9.81 that is an impact
  // at about 5.4, while a speed read after the solver would be near zero.
  EXPECT_LT(hit.relativeVelocity.y, -5.0f) << "the impact speed, before the solver stopped the box";
  const Contact& seen = floorObject->getComponent<ContactListener>()->begins.at(0);
  // The floor sees the same contact mirrored: normal and relative velocity change sign.
  EXPECT_NEAR(seen.normal.y, -1.0f, 1e-3f);
  EXPECT_GT(seen.relativeVelocity.y, 5.0f);

  // Moved far enough up that the 20 further steps can't bring it back to the floor, so the log
  // must stay empty after the two ends.
  box->setPosition({0.0f, 50.0f, 0.0f});
  steps(2);
  EXPECT_EQ(take(), (EventLog{"Floor:end:Box", "Box:end:Floor"}));
  steps(20);
  EXPECT_TRUE(take().empty());
}

// The zone has no rigidbody and the box has one, which is enough for a trigger event. Leaving the
// zone adds no entry: the log still holds just the two for entering.
TEST_F(ContactEvents, ABoxFallingThroughATriggerEntersItOnceOnBothSides) {
  SceneObject* zone = engine.createObject("Zone");
  zone->setLocalScale({4.0f, 1.0f, 4.0f});
  zone->addComponent<BoxCollider>()->setTrigger(true);
  zone->addComponent<ContactListener>();
  SceneObject* box = this->box("Box", {0.0f, 3.0f, 0.0f});
  steps(100);
  EXPECT_EQ(take(), (EventLog{"Zone:trigger:Box", "Box:trigger:Zone"}));
  EXPECT_LT(box->position().y, -5.0f) << "a trigger does not hold bodies up";
}

TEST_F(ContactEvents, EventsOfOneStepComeInTheOrderTheCollidersJoined) {
  floor();
  // Created right to left, so neither position nor address order matches the order of joining.
  for (const char* name : {"C", "A", "B"}) {
    // C stands at 4, A at -4 and B at 0. They start at the same height, so they land in the same
    // step, and the order of the log can come from the order of joining alone.
    const float x = name[0] == 'C' ? 4.0f : name[0] == 'A' ? -4.0f : 0.0f;
    box(name, {x, 1.0f, 0.0f});
  }
  steps(30);
  EXPECT_EQ(take(), (EventLog{"C:begin:Floor", "A:begin:Floor", "B:begin:Floor"}));
}

// The cases show two conditions: at least one of the colliders is a trigger, and at least one side
// has a rigidbody. Two solids that no force moves raise nothing, and neither do a trigger and a
// solid that are both static.
TEST_F(ContactEvents, WhichPairsRaiseEvents) {
  // Two overlapping boxes, each with a listener: a static one and one whose kind the case sets.
  struct Case {
    const char* name;
    bool firstIsTrigger;
    std::function<void(SceneObject*)> makeSecond;
    EventLog expected;
  };
  auto kinematic = [](bool trigger) {
    return [trigger](SceneObject* o) {
      o->addComponent<Rigidbody>()->setKinematic(true);
      o->addComponent<BoxCollider>()->setTrigger(trigger);
    };
  };
  auto fixed = [](bool trigger) {
    return [trigger](SceneObject* o) { o->addComponent<BoxCollider>()->setTrigger(trigger); };
  };
  const std::vector<Case> cases = {
      {"static and kinematic solids", false, kinematic(false), {}},
      {"static trigger and kinematic solid", true, kinematic(false), {"First:trigger:Second", "Second:trigger:First"}},
      {"static solid and kinematic trigger", false, kinematic(true), {"First:trigger:Second", "Second:trigger:First"}},
      {"static trigger and static solid", true, fixed(false), {}},
      {"weightless dynamic trigger in a static solid",
       false,
       [](SceneObject* o) {
         // Without gravity the body stays inside the static box for the five steps.
         o->addComponent<Rigidbody>()->setUseGravity(false);
         o->addComponent<BoxCollider>()->setTrigger(true);
       },
       {"First:trigger:Second", "Second:trigger:First"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine for each case, so no object of an earlier one can touch the new pair. The
    // listeners still write into the fixture's log.
    Engine own;
    own.addSystem(std::make_unique<PhysicsWorld>());
    SceneObject* first = own.createObject("First");
    first->addComponent<BoxCollider>()->setTrigger(c.firstIsTrigger);
    first->addComponent<ContactListener>();
    SceneObject* second = own.createObject("Second");
    // Two boxes 1 wide with centres 0.3 apart overlap by 0.7, so the pair touches from the first
    // step.
    second->setPosition({0.3f, 0.0f, 0.0f});
    c.makeSecond(second);
    second->addComponent<ContactListener>();
    for (int i = 0; i < 5; ++i) own.runFrame(step);
    EXPECT_EQ(take(), c.expected);
  }
}

TEST_F(ContactEvents, EventsGoToTheObjectCarryingTheRigidbody) {
  floor();
  SceneObject* body = engine.createObject("Body");
  body->setPosition({0.0f, 2.0f, 0.0f});
  body->addComponent<Rigidbody>();
  body->addComponent<ContactListener>();
  SceneObject* part = engine.createObject("Part", body);
  // The part's centre is 0.5 below the body's origin and its underside another 0.5 lower, so the
  // body stops at y = 1.0.
  part->setLocalPosition({0.0f, -0.5f, 0.0f});
  auto* partCollider = part->addComponent<BoxCollider>();
  // This listener must stay silent: the part has no rigidbody of its own, so its contacts are
  // reported at the body.
  part->addComponent<ContactListener>();
  steps(100);
  EXPECT_EQ(take(), (EventLog{"Body:begin:Floor"}));
  // The event still names the child's collider, so a handler on the body can tell which part was
  // hit.
  EXPECT_EQ(body->getComponent<ContactListener>()->begins.at(0).thisCollider, partCollider);
  EXPECT_NEAR(body->position().y, 1.0f, 0.02f) << "the child's collider carries its parent";
}

TEST_F(ContactEvents, ABodyLeavingWhileTouchingEndsItsContacts) {
  // The survivor always hears of it; the side that left does when it still can receive.
  struct Case {
    const char* name;
    std::function<void(Engine&, SceneObject* box)> remove;
    // A destroyed box can't be named any more, so the floor logs "gone", while a deactivated one
    // still has its name but hears nothing itself. Where just a component goes, both listeners
    // remain and both hear the end. Without its rigidbody the box still lies on the floor, but as
    // a second static object, and such pairs raise no events.
    EventLog expected;
  };
  const std::vector<Case> cases = {
      {"object destroyed", [](Engine& e, SceneObject* b) { e.destroy(b); }, {"Floor:end:gone"}},
      {"object deactivated", [](Engine&, SceneObject* b) { b->setActive(false); }, {"Floor:end:Box"}},
      {"collider disabled",
       [](Engine&, SceneObject* b) { b->getComponent<BoxCollider>()->setEnabled(false); },
       {"Floor:end:Box", "Box:end:Floor"}},
      {"collider destroyed",
       [](Engine& e, SceneObject* b) { e.destroy(b->getComponent<BoxCollider>()); },
       {"Floor:end:Box", "Box:end:Floor"}},
      {"rigidbody destroyed: the box turns static",
       [](Engine& e, SceneObject* b) { e.destroy(b->getComponent<Rigidbody>()); },
       {"Floor:end:Box", "Box:end:Floor"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops what the previous case may have added after its last take().
    log.clear();
    Engine own;
    own.addSystem(std::make_unique<PhysicsWorld>());
    SceneObject* floor = own.createObject("Floor");
    // Centred at -0.5 with a height of 1, the floor has its top at y = 0.
    floor->setPosition({0.0f, -0.5f, 0.0f});
    floor->setLocalScale({10.0f, 1.0f, 10.0f});
    floor->addComponent<BoxCollider>();
    floor->addComponent<ContactListener>();
    SceneObject* box = own.createObject("Box");
    // The box's underside starts 0.1 above the floor, so it lands well within the 20 steps.
    box->setPosition({0.0f, 0.6f, 0.0f});
    box->addComponent<Rigidbody>();
    box->addComponent<BoxCollider>();
    box->addComponent<ContactListener>();
    for (int i = 0; i < 20; ++i) own.runFrame(step);
    // An ASSERT, as the ends expected below mean nothing unless the contact has begun.
    ASSERT_EQ(take(), (EventLog{"Floor:begin:Box", "Box:begin:Floor"}));
    c.remove(own, box);
    for (int i = 0; i < 20; ++i) own.runFrame(step);
    EXPECT_EQ(take(), c.expected);
  }
}

TEST_F(ContactEvents, AHandlerThatDestroysTheOtherPartyCrashesNothingAndThatPartyHearsNoMore) {
  SceneObject* catcher = engine.createObject("Catcher");
  catcher->setLocalScale({10.0f, 1.0f, 10.0f});
  catcher->addComponent<BoxCollider>();
  catcher->addComponent<ContactListener>()->react = [this](ContactListener&, std::string_view moment,
                                                           SceneObject* other) {
    // The request comes in the middle of the delivery, while the box's own side of the contact is
    // still to be told.
    if (moment == "begin") engine.destroy(other);
  };
  SceneObject* box = this->box("Box", {0.0f, 2.0f, 0.0f});
  box->getComponent<ContactListener>()->react = [this](ContactListener& self, std::string_view moment, SceneObject*) {
    if (moment == "begin") engine.destroy(&self.object());  // both parties ask for the same thing
  };
  // A Ref turns empty once its object is destroyed, so it can be tested afterwards, when the raw
  // pointer must no longer be used.
  const Ref<SceneObject> boxRef = box;
  steps(60);
  // The box still exists when its side of the same contact is delivered.
  EXPECT_EQ(take(), (EventLog{"Catcher:begin:Box", "Box:begin:Catcher", "Catcher:end:gone"}));
  EXPECT_FALSE(boxRef);
}

TEST_F(ContactEvents, AHandlerMayCloneReparentAndTurnColliderIntoTriggers) {
  SceneObject* floorObject = floor(true);
  SceneObject* holder = engine.createObject("Holder");
  SceneObject* box = this->box("Box", {0.0f, 2.0f, 0.0f});
  SceneObject* clone = nullptr;
  floorObject->getComponent<ContactListener>()->react = [&](ContactListener& self, std::string_view moment,
                                                            SceneObject* other) {
    // The clone pointer also serves as a flag: the handler acts on the first begin and leaves
    // later ones alone.
    if (moment != "begin" || clone != nullptr) return;
    clone = engine.instantiate(*other, {5.0f, 3.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    other->setParent(holder);
    // The box's begin is delivered after this change and still arrives as a begin. The change
    // shows in the next step, as an end followed by a trigger.
    self.object().getComponent<BoxCollider>()->setTrigger(true);
  };
  steps(150);
  ASSERT_NE(clone, nullptr);
  EXPECT_LT(box->position().y, -5.0f) << "the floor turned trigger lets the box through";
  EXPECT_LT(clone->position().y, -5.0f);
  EXPECT_EQ(box->parent(), holder);
  EXPECT_EQ(take(), (EventLog{"Floor:begin:Box", "Box:begin:Floor",
                              // the next step: the contact ends and the box is inside a trigger
                              "Floor:end:Box", "Box:end:Floor", "Floor:trigger:Box", "Box:trigger:Floor",
                              "Floor:trigger:Box(Clone)", "Box(Clone):trigger:Floor"}));
}

TEST_F(ContactEvents, TurningTheFloorIntoATriggerDropsTheBoxSleepingOnIt) {
  SceneObject* floorObject = floor(true);
  SceneObject* box = this->box("Box", {0.0f, 1.0f, 0.0f});
  steps(200);
  // The premise of the test: a sleeping body is not moved by the simulation, so the change to the
  // floor has to wake it, or it would stay hanging in the air.
  ASSERT_TRUE(box->getComponent<Rigidbody>()->isSleeping());
  // Throws away the entries of the landing.
  take();
  floorObject->getComponent<BoxCollider>()->setTrigger(true);
  steps(60);
  EXPECT_LT(box->position().y, -5.0f);
  EXPECT_EQ(take(), (EventLog{"Floor:end:Box", "Box:end:Floor", "Floor:trigger:Box", "Box:trigger:Floor"}));
  floorObject->getComponent<BoxCollider>()->setTrigger(false);
  // Put back above the floor, since by now the box has fallen far below it.
  box->setPosition({0.0f, 1.0f, 0.0f});
  steps(60);
  EXPECT_NEAR(box->position().y, 0.5f, 0.02f) << "solid again";
}

TEST_F(ContactEvents, ABodyMixingSolidAndTriggerCollidersRaisesBothKinds) {
  // A static pad: a solid slab and, above it, a trigger of its own object.
  SceneObject* pad = engine.createObject("Pad");
  pad->setPosition({0.0f, -0.5f, 0.0f});
  configure(pad->addComponent<BoxCollider>(), {{"size", {8, 1, 8}}});
  // The trigger's centre is at -0.5 + 3 = 2.5, so it spans y = 2 to 3, and the slab below it has
  // its top at 0.
  configure(pad->addComponent<BoxCollider>(), {{"size", {8, 1, 8}}, {"center", {0, 3, 0}}, {"isTrigger", true}});
  pad->addComponent<ContactListener>();
  // A falling body whose child carries a trigger that reaches below it.
  SceneObject* body = box("Body", {0.0f, 6.0f, 0.0f});
  // Without rotation the feeler stays straight below the body, which keeps the order of the events
  // fixed.
  configure(body->getComponent<Rigidbody>(), {{"constraints", Rigidbody::FreezeRotation}});
  SceneObject* feeler = engine.createObject("Feeler", body);
  // The feeler's underside is 1 + 0.25 = 1.25 below the body's centre. It meets the trigger's top
  // at 3 when the body is at 4.25, the box follows at 3.5, the feeler meets the slab at 1.25 and
  // the box lands at 0.5.
  feeler->setLocalPosition({0.0f, -1.0f, 0.0f});
  configure(feeler->addComponent<BoxCollider>(), {{"size", {0.5, 0.5, 0.5}}, {"isTrigger", true}});
  steps(150);
  EXPECT_NEAR(body->position().y, 0.5f, 0.01f) << "only the solid parts hold";
  // Falling: the feeler enters the pad's trigger, then the box does, then the feeler reaches the
  // slab (a trigger meeting a solid), then the box lands. Each side hears at its body's object, of
  // the other collider (the listener logs that collider's object).
  EXPECT_EQ(take(), (EventLog{"Pad:trigger:Feeler", "Body:trigger:Pad", "Pad:trigger:Body", "Body:trigger:Pad",
                              "Pad:trigger:Feeler", "Body:trigger:Pad", "Pad:begin:Body", "Body:begin:Pad"}));
}

TEST_F(ContactEvents, ATriggerTurnedSolidAroundABodyBeginsAContact) {
  SceneObject* zone = engine.createObject("Zone");
  zone->addComponent<BoxCollider>()->setTrigger(true);
  zone->addComponent<ContactListener>();
  // Centres 0.6 apart with half widths of 0.5 give an overlap of 0.4, which a trigger leaves as it
  // is.
  SceneObject* box = this->box("Box", {0.6f, 0.0f, 0.0f});
  box->getComponent<Rigidbody>()->setUseGravity(false);
  steps(3);
  EXPECT_EQ(take(), (EventLog{"Zone:trigger:Box", "Box:trigger:Zone"}));
  // The pair goes on touching while its kind changes, and the listeners hear a begin as if the two
  // had just met.
  zone->getComponent<BoxCollider>()->setTrigger(false);
  steps(3);
  EXPECT_EQ(take(), (EventLog{"Zone:begin:Box", "Box:begin:Zone"}));
  steps(30);
  // The solid boxes part when their centres are 0.5 + 0.5 = 1.0 apart, and the limit allows a
  // little remaining overlap.
  EXPECT_GT(box->position().x, 0.99f) << "pushed out of the solid";
}

TEST_F(ContactEvents, OnlyEnabledHandlersOnActiveObjectsHearEvents) {
  floor();
  SceneObject* box = this->box("Box", {0.0f, 1.0f, 0.0f});
  // The floor has no listener here, so with this one disabled nobody hears the landing.
  box->getComponent<ContactListener>()->setEnabled(false);
  steps(60);
  EXPECT_TRUE(take().empty());
  box->getComponent<ContactListener>()->setEnabled(true);
  box->setPosition({0.0f, 10.0f, 0.0f});
  steps(2);
  // The end arrives though its begin was never heard, so a handler that was disabled for a while
  // can't count on the two coming in pairs.
  EXPECT_EQ(take(), (EventLog{"Box:end:Floor"})) << "the pair was followed all along";
}

}  // namespace
}  // namespace topple::physicstest
