/*
 * Checks what happens when a button is clicked. A button holds bindings, which name a target, a
 * component type, an operation and an argument, and listeners, which are plain callbacks. The
 * UiProbe on the receiver records the operations bindings call on it, while listeners append to
 * `order`, so a test can compare both the effects and their sequence. Clicks come through a tap at
 * a screen point or straight from click(). Several tests change the listeners, destroy the button
 * or replace the scene from inside a handler.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/content_source.h"
#include "platform/ui/button.h"
#include "ui_test_fixture.h"

namespace topple::ui {
namespace {

// Without an argument the default OpArg goes in, which counts as passing none: right for Ping, a
// reported problem for SetCount.
Binding bindingTo(SceneObject* target, std::string operation, OpArg argument = {}) {
  return {target, "UiProbe", std::move(operation), BindingArgument::of(argument)};
}

class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    receiver = engine.createObject("Receiver");
    probe = receiver->addComponent<UiProbe>();
    button = addElement<Button>("Button", canvasObject, {0, 0}, {100, 100});
  }

  SceneObject* receiver = nullptr;
  UiProbe* probe = nullptr;
  Button* button = nullptr;
  std::vector<std::string> order;
};

TEST_F(ButtonTest, BindingsCallTheirOperationWithTheirArgument) {
  button->clicked().addBinding(bindingTo(receiver, "Ping"));
  button->clicked().addBinding(bindingTo(receiver, "SetCount", std::int32_t{7}));
  button->clicked().addBinding(bindingTo(receiver, "SetLabel", std::string("coin")));
  button->clicked().addBinding(bindingTo(receiver, "SetFlag", true));
  events.tap(screenPoint({0, 0}));
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Ping", "SetCount 7", "SetLabel coin", "SetFlag true"}));
}

TEST_F(ButtonTest, BindingProblemsAreReportedAndSuchBindingsDoNothing) {
  SceneObject* bare = engine.createObject("Bare");
  SceneObject* gone = engine.createObject("Gone");
  // The binding is made while its target still lives. The frame after the destroy frees the
  // object, so this case covers a target that has gone, as opposed to one that was null from the
  // start.
  Binding goneTarget = bindingTo(gone, "Ping");
  engine.destroy(gone);
  engine.runFrame(1 / 60.f);
  Binding badKind = bindingTo(receiver, "Ping");
  badKind.argument.kind = "double";

  const struct {
    const char* what;
    Binding binding;
    std::optional<std::string> problem;
  } cases[] = {
      {"fine", bindingTo(receiver, "SetCount", std::int32_t{1}), std::nullopt},
      {"no target", bindingTo(nullptr, "Ping"), "the target object is missing"},
      {"target destroyed", goneTarget, "the target object is missing"},
      {"unknown type", {receiver, "NoSuchType", "Ping", {}}, "no component type named \"NoSuchType\""},
      {"type not on target", bindingTo(bare, "Ping"), "the target \"Bare\" has no UiProbe"},
      {"unknown operation", bindingTo(receiver, "Pong"), "UiProbe has no operation \"Pong\""},
      {"missing argument", bindingTo(receiver, "SetCount"), "UiProbe.SetCount takes int, the binding passes none"},
      {"wrong argument", bindingTo(receiver, "SetFlag", 1.5f), "UiProbe.SetFlag takes bool, the binding passes float"},
      {"unexpected argument", bindingTo(receiver, "Ping", false), "UiProbe.Ping takes none, the binding passes bool"},
      {"unknown kind", badKind, "unknown argument kind \"double\" (none, bool, int, float or string)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Button::ClickEvent::bindingProblem(c.binding), c.problem);
    // The valid case stops here, because clicking it would put "SetCount 1" into the probe, and
    // the check below needs the probe empty through all the rounds.
    if (!c.problem) continue;
    Button* b = addElement<Button>("B", canvasObject, {0, 0}, {100, 100});
    b->clicked().addBinding(c.binding);
    b->click();
    EXPECT_TRUE(probe->calls.empty());
  }
}

TEST_F(ButtonTest, BindingsRunBeforeListenersEachInOrder) {
  // This listener is added before either binding and still counts two recorded calls, so both
  // bindings have run by the time it starts.
  button->clicked().addListener([&] { order.push_back("first listener " + std::to_string(probe->calls.size())); });
  button->clicked().addBinding(bindingTo(receiver, "Ping"));
  button->clicked().addListener([&] { order.push_back("second listener"); });
  button->clicked().addBinding(bindingTo(receiver, "SetCount", std::int32_t{2}));
  button->click();
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Ping", "SetCount 2"}));
  EXPECT_EQ(order, (std::vector<std::string>{"first listener 2", "second listener"}));
}

TEST_F(ButtonTest, ListenersChangedDuringAClickTakeEffectAtOnceForRemovalsNextClickForAdditions) {
  // Declared ahead and captured by reference, since the id is known only once the second listener
  // has been added, after the lambda that removes it.
  ListenerId second = 0;
  button->clicked().addListener([&] {
    order.push_back("first");
    // The second listener is still waiting for its turn in this click, so removing it must skip it
    // at once. The next click removes the same id again, which must do no harm.
    button->clicked().removeListener(second);
    button->clicked().addListener([&] { order.push_back("added"); });
  });
  second = button->clicked().addListener([&] { order.push_back("second"); });
  button->click();
  EXPECT_EQ(order, std::vector<std::string>{"first"});
  order.clear();
  button->click();
  // The listener added by this click's "first" waits for the next click.
  EXPECT_EQ(order, (std::vector<std::string>{"first", "added"}));
}

TEST_F(ButtonTest, RemoveAllListenersKeepsTheBindings) {
  button->clicked().addBinding(bindingTo(receiver, "Ping"));
  button->clicked().addListener([&] {
    order.push_back("first");
    button->clicked().removeAllListeners();
  });
  button->clicked().addListener([&] { order.push_back("second"); });
  button->click();
  // With the listeners gone, this click runs the binding alone, hence two Pings but a single
  // "first".
  button->click();
  EXPECT_EQ(order, std::vector<std::string>{"first"});
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Ping", "Ping"}));
  EXPECT_EQ(button->clicked().listenerCount(), 0u);
}

TEST_F(ButtonTest, ClickDoesNothingUnlessInteractableActiveAndEnabled) {
  button->clicked().addBinding(bindingTo(receiver, "Ping"));
  button->clicked().addListener([&] { order.push_back("listener"); });
  button->setInteractable(false);
  button->click();
  // Each step undoes the one before, so every click is refused for one reason only: not
  // interactable, then inactive, then disabled.
  button->setInteractable(true);
  button->object().setActive(false);
  button->click();
  button->object().setActive(true);
  button->setEnabled(false);
  button->click();
  EXPECT_TRUE(probe->calls.empty());
  EXPECT_TRUE(order.empty());
}

TEST_F(ButtonTest, HandlerThatDestroysItsButtonFinishesTheClick) {
  button->clicked().addListener([&] { engine.destroy(&button->object()); });
  button->clicked().addListener([&] { order.push_back("after destroy"); });
  // A Ref turns empty once its object is freed, so it can be tested afterwards where the raw
  // pointer could not.
  const Ref<Button> ref(button);
  events.tap(screenPoint({0, 0}));
  EXPECT_EQ(order, std::vector<std::string>{"after destroy"});  // destruction waits for the frame's end
  engine.runFrame(1 / 60.f);
  EXPECT_FALSE(ref);
  events.tap(screenPoint({0, 0}));
  EXPECT_EQ(order.size(), 1u);
}

// Opening a scene frees the old one at once: the rest of the click must not touch the button.
class EmptyContent final : public ContentSource {
 public:
  int sceneCount() const override { return 1; }
  std::vector<SceneObject*> buildScene(Engine&, int) override { return {}; }
  SceneObject* loadResource(Engine&, std::string_view) override { return nullptr; }
};

TEST_F(ButtonTest, HandlerThatFreesItsButtonAtOnceStopsTheClick) {
  // Gives openScene(0) a scene to open, one that holds no objects.
  engine.setContent(std::make_unique<EmptyContent>());
  for (const bool fromBinding : {true, false}) {
    SCOPED_TRACE(fromBinding ? "binding" : "listener");
    order.clear();
    // Opening the scene frees the objects of the old one, so each round makes its own receiver and
    // button. The button needs no canvas, as it is clicked directly and not through a screen
    // point.
    receiver = engine.createObject("Receiver");
    probe = receiver->addComponent<UiProbe>();
    probe->whenPinged = [this] { engine.openScene(0); };
    button = engine.createObject("Button")->addComponent<Button>();
    if (fromBinding) button->clicked().addBinding(bindingTo(receiver, "Ping"));
    else button->clicked().addListener([this] { engine.openScene(0); });
    button->clicked().addBinding(bindingTo(receiver, "SetCount", std::int32_t{1}));
    // This must not run in either round. The probe is freed along with the scene, so `order` is
    // the only record that can still be read after the click.
    button->clicked().addListener([this] { order.push_back("after the scene opened"); });
    const Ref<Button> ref(button);
    button->click();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(order.empty());
  }
}

TEST_F(ButtonTest, CloneKeepsBindingsRetargetedButNotListeners) {
  SceneObject* panel = engine.createObject("Panel", canvasObject);
  auto* localProbe = engine.createObject("Probe", panel)->addComponent<UiProbe>();
  auto* b = addElement<Button>("B", panel, {0, 0}, {100, 100});
  // The first target lies inside the panel and the second outside it. In the copy the first must
  // point to the copied probe, while the second keeps calling the shared receiver.
  b->clicked().addBinding(bindingTo(&localProbe->object(), "Ping"));
  b->clicked().addBinding(bindingTo(receiver, "SetCount", std::int32_t{3}));
  b->clicked().addListener([&] { order.push_back("original's listener"); });

  SceneObject* copy = engine.instantiate(*panel, {}, glm::quat(1, 0, 0, 0), canvasObject);
  copy->find("B")->getComponent<Button>()->click();
  EXPECT_EQ(copy->find("Probe")->getComponent<UiProbe>()->calls, std::vector<std::string>{"Ping"});
  EXPECT_TRUE(localProbe->calls.empty());
  EXPECT_EQ(probe->calls, std::vector<std::string>{"SetCount 3"});
  EXPECT_TRUE(order.empty());
}

}  // namespace
}  // namespace topple::ui
