/*
 * Loads a small menu from JSON text through SceneBuilder, attaches it to the engine and taps its
 * elements, so that the way from a written binding to a called operation is covered in one run.
 * The bindings point at a UiProbe in a separate root object, and its list of calls is the final
 * evidence.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/scene_builder.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "ui_test_fixture.h"

namespace topple::ui {
namespace {

using UiSceneFileTest = UiTest;

// The binding records as docs/ui.md writes them, read by the real scene reader.
TEST_F(UiSceneFileTest, ElementsAndBindingsLoadFromAScene) {
  const auto document = nlohmann::json::parse(R"({
    "objects": [
      {"name": "Receiver", "id": "receiver", "components": [{"type": "UiProbe"}]},
      {"name": "Menu", "components": [{"type": "Canvas", "sortOrder": 2}], "children": [
        {"name": "Go", "position": [0, -200, 0], "components": [
          {"type": "RectTransform", "size": [200, 80]},
          {"type": "Button", "onClick": [
            {"target": "#receiver", "component": "UiProbe", "operation": "Ping"},
            {"target": "#receiver", "component": "UiProbe", "operation": "SetCount",
             "argument": {"kind": "int", "int": 3}}]}]},
        {"name": "Tab", "id": "tab", "position": [0, 200, 0], "components": [
          {"type": "RectTransform"},
          {"type": "Toggle", "group": "#tab", "onValueChanged": [
            {"target": "#receiver", "component": "UiProbe", "operation": "SetFlag"}]}]},
        {"name": "Health", "components": [{"type": "Image", "fillAmount": 4}]}]}]})");
  SceneBuilder builder(
      engine, "menu.json", [](const std::string&) { return nullptr; }, [](const std::string&) { return true; });
  const std::vector<SceneObject*> roots = builder.buildScene(document);
  // Stops here on a fault, since the lines below index the roots and use found objects without
  // checking them. The message is built only on failure, so front() is not called on an empty
  // list.
  ASSERT_TRUE(builder.faults().empty()) << builder.faults().front().describe();
  engine.attach(roots);
  // The roots come in document order: Receiver is 0, Menu is 1.
  SceneObject* menu = roots[1];

  // The file asks for 4, and the value is held to the upper limit of 1 on loading too.
  EXPECT_EQ(menu->find("Health")->getComponent<Image>()->fillAmount(), 1.0f);
  for (const Binding& b : menu->find("Go")->getComponent<Button>()->clicked().bindings())
    EXPECT_EQ(Button::ClickEvent::bindingProblem(b), std::nullopt) << b.operation;

  // Go is 200 wide around x = 0, so 90 lies only 10 inside its right edge. Tab gives no size and
  // is tapped at its centre.
  events.tap(screenPoint({90, -200}));
  events.tap(screenPoint({0, 200}));
  EXPECT_EQ(roots[0]->getComponent<UiProbe>()->calls, (std::vector<std::string>{"Ping", "SetCount 3", "SetFlag true"}));
}

}  // namespace
}  // namespace topple::ui
