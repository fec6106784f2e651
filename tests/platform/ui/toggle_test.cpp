#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "ui_test_fixture.h"

namespace topple::ui {
namespace {

class ToggleTest : public UiTest {
 protected:
  // A toggle that writes "<name> on" / "<name> off" into `changes` when its value changes.
  Toggle* addToggle(const std::string& name, SceneObject* group, glm::vec2 position = {0, 0}) {
    Toggle* t = addElement<Toggle>(name, canvasObject, position, {100, 100});
    t->setGroup(group);
    t->valueChanged().addListener([this, name](bool on) { changes.push_back(name + (on ? " on" : " off")); });
    return t;
  }

  std::vector<std::string> changes;
};

TEST_F(ToggleTest, NotifiesOnlyOnChange) {
  Toggle* t = addToggle("T", nullptr);
  // A new toggle is off, so this first call changes nothing and must stay silent.
  t->setIsOn(false);
  t->setIsOn(true);
  t->setIsOn(true);
  t->setIsOn(false);
  EXPECT_EQ(changes, (std::vector<std::string>{"T on", "T off"}));
}

TEST_F(ToggleTest, GroupedTogglesAreExclusiveActiveOrNot) {
  SceneObject* tabs = engine.createObject("Tabs");
  SceneObject* otherTabs = engine.createObject("OtherTabs");
  Toggle* a = addToggle("A", tabs);
  Toggle* b = addToggle("B", tabs);
  Toggle* c = addToggle("C", tabs);
  Toggle* elsewhere = addToggle("Elsewhere", otherTabs);
  Toggle* free = addToggle("Free", nullptr);
  elsewhere->setIsOn(true);
  free->setIsOn(true);
  c->setIsOn(true);
  // C is still on when its object is deactivated, so it has to be found and switched off although
  // it is inactive.
  c->object().setActive(false);
  // The setup has logged changes of its own, which are dropped so that only the two switches below
  // are compared.
  changes.clear();

  b->setIsOn(true);
  a->setIsOn(true);
  // The ones that were on go off first, each telling its listeners, then the one turned on.
  EXPECT_EQ(changes, (std::vector<std::string>{"C off", "B on", "B off", "A on"}));
  EXPECT_TRUE(elsewhere->isOn());
  EXPECT_TRUE(free->isOn());

  // Turning a grouped toggle off in code is allowed and leaves none on.
  a->setIsOn(false);
  EXPECT_FALSE(a->isOn() || b->isOn() || c->isOn());
}

// As the skins screen's tabs: their panel is hidden from the start, and a tab is switched on
// before the panel first shows.
TEST_F(ToggleTest, AGroupReachesMembersThatWereNeverActiveTheirClonesAndNoFreedOne) {
  SceneObject* panel = engine.createObject("Panel", canvasObject);
  panel->setActive(false);
  SceneObject* tabs = engine.createObject("Tabs", panel);
  auto addHidden = [&](const std::string& name, SceneObject* parent, SceneObject* group) {
    Toggle* t = addElement<Toggle>(name, parent, {0, 0}, {100, 100});
    t->setGroup(group);
    t->valueChanged().addListener([this, name](bool on) { changes.push_back(name + (on ? " on" : " off")); });
    return t;
  };
  Toggle* first = addHidden("First", panel, tabs);
  Toggle* second = addHidden("Second", panel, tabs);
  first->setIsOn(true);
  second->setIsOn(true);
  EXPECT_EQ(changes, (std::vector<std::string>{"First on", "First off", "Second on"}));

  // A clone's toggles name the clone's group object, and form a group of their own.
  SceneObject* copy = engine.instantiate(*panel, {}, glm::quat(1, 0, 0, 0), canvasObject);
  Toggle* copiedFirst = copy->find("First")->getComponent<Toggle>();
  copiedFirst->setIsOn(true);
  EXPECT_FALSE(copy->find("Second")->getComponent<Toggle>()->isOn());
  EXPECT_TRUE(second->isOn()) << "the original's group is another";

  engine.destroy(&second->object());
  engine.runFrame(0.02f);
  changes.clear();
  first->setIsOn(true);
  second = addHidden("Third", panel, tabs);
  second->setIsOn(true);
  EXPECT_EQ(changes, (std::vector<std::string>{"First on", "First off", "Third on"}));
  EXPECT_TRUE(copiedFirst->isOn());
}

TEST_F(ToggleTest, ClickSwitchesAGroupedToggleOnAndFlipsAFreeOne) {
  SceneObject* tabs = engine.createObject("Tabs");
  addToggle("A", tabs, {-100, 0});
  Toggle* b = addToggle("B", tabs, {100, 0});
  addToggle("Free", nullptr, {0, 300});
  b->setIsOn(true);
  changes.clear();

  // B is on at this point, so one tap produces two entries: B goes off, then A goes on.
  events.tap(screenPoint({-100, 0}));
  events.tap(screenPoint({-100, 0}));  // already on: stays on, no notification
  events.tap(screenPoint({0, 300}));
  events.tap(screenPoint({0, 300}));
  EXPECT_EQ(changes, (std::vector<std::string>{"B off", "A on", "Free on", "Free off"}));
  EXPECT_EQ(events.lastClicked().get(), canvasObject->find("Free"));
}

TEST_F(ToggleTest, BindingsReceiveTheNewValueWhenTheyTakeABool) {
  SceneObject* receiver = engine.createObject("Receiver");
  auto* probe = receiver->addComponent<UiProbe>();
  Toggle* t = addToggle("T", nullptr);
  const Binding passesValue{receiver, "UiProbe", "SetFlag", {}};
  const Binding ownArgument{receiver, "UiProbe", "SetCount", BindingArgument::of(std::int32_t{4})};
  const Binding noArgument{receiver, "UiProbe", "Ping", {}};
  t->valueChanged().addBinding(passesValue);
  t->valueChanged().addBinding(ownArgument);
  t->valueChanged().addBinding(noArgument);
  t->setIsOn(true);
  t->setIsOn(false);
  EXPECT_EQ(probe->calls,
            (std::vector<std::string>{"SetFlag true", "SetCount 4", "Ping", "SetFlag false", "SetCount 4", "Ping"}));

  // The value stands in for the argument of a bool operation, so only a toggle accepts it bare.
  EXPECT_EQ(Toggle::ValueChangedEvent::bindingProblem(passesValue), std::nullopt);
  EXPECT_NE(Button::ClickEvent::bindingProblem(passesValue), std::nullopt);
  EXPECT_EQ(Toggle::ValueChangedEvent::bindingProblem(ownArgument), std::nullopt);
  EXPECT_EQ(Toggle::ValueChangedEvent::bindingProblem({receiver, "UiProbe", "SetCount", {}}),
            "UiProbe.SetCount takes int, the binding passes none");
  EXPECT_EQ(Toggle::ValueChangedEvent::bindingProblem({nullptr, "UiProbe", "SetFlag", {}}),
            "the target object is missing");
}

TEST_F(ToggleTest, RemoveAllListenersKeepsTheBindings) {
  SceneObject* receiver = engine.createObject("Receiver");
  auto* probe = receiver->addComponent<UiProbe>();
  Toggle* t = addToggle("T", nullptr);
  t->valueChanged().addBinding({receiver, "UiProbe", "SetFlag", {}});
  t->valueChanged().removeAllListeners();
  t->setIsOn(true);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(probe->calls, std::vector<std::string>{"SetFlag true"});
}

}  // namespace
}  // namespace topple::ui
