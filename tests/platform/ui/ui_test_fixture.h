/*
 * Shared ground for the interface tests: a probe component that bindings can call, a conversion
 * from layout positions to touch points, and a fixture holding an engine, an event system and a
 * canvas. Tests place elements with addRect or addElement, tap them through events and read the
 * outcome from the probe or from the elements.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/draw2d/screen_rect.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/render/virtual_screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace topple::ui {

// A component whose operations write what they were called with, for bindings to call.
class UiProbe : public Component {
 public:
  void Ping() {
    calls.push_back("Ping");
    // Runs after the call is recorded, so the hook already finds "Ping" in calls. Calling an empty
    // std::function would throw, hence the test.
    if (whenPinged) whenPinged();
  }
  void SetCount(std::int32_t n) { calls.push_back("SetCount " + std::to_string(n)); }
  void SetFlag(bool on) { calls.push_back(on ? "SetFlag true" : "SetFlag false"); }
  void SetLabel(std::string label) { calls.push_back("SetLabel " + label); }

  std::vector<std::string> calls;
  std::function<void()> whenPinged;
};

// Being an inline variable, this is one object however many test files include the header, so the
// type is registered once per program, before main runs the tests.
inline const ComponentRegistration<UiProbe> uiProbeRegistration = ComponentRegistration<UiProbe>("UiProbe")
                                                                      .operation("Ping", &UiProbe::Ping)
                                                                      .operation("SetCount", &UiProbe::SetCount)
                                                                      .operation("SetFlag", &UiProbe::SetFlag)
                                                                      .operation("SetLabel", &UiProbe::SetLabel);

// Pixels from the screen centre, y up (as elements are placed) to a screen point, y down (as
// touches arrive).
inline glm::vec2 screenPoint(glm::vec2 fromCentre) {
  // Uses the fixed virtual size, not the screen a test may have set: on 720 x 1280, (-100, 0)
  // becomes (260, 640).
  return {render::virtualScreenWidth * 0.5f + fromCentre.x, render::virtualScreenHeight * 0.5f - fromCentre.y};
}

// An engine with an event system and one canvas.
class UiTest : public testing::Test {
 protected:
  SceneObject* addRect(const std::string& name, SceneObject* parent, glm::vec2 position, glm::vec2 size) {
    SceneObject* o = engine.createObject(name, parent);
    o->setLocalPosition({position, 0.0f});
    o->addComponent<RectTransform>()->setSize(size);
    return o;
  }
  template <class T>
  T* addElement(const std::string& name, SceneObject* parent, glm::vec2 position, glm::vec2 size) {
    return addRect(name, parent, position, size)->addComponent<T>();
  }

  // Must stay the first member: members are initialised in order of declaration, and both events
  // and canvasObject use the engine in their initialisers.
  Engine engine;
  EventSystem& events = engine.addSystem(std::make_unique<EventSystem>());
  SceneObject* canvasObject = [this] {
    SceneObject* o = engine.createObject("Canvas");
    o->addComponent<Canvas>();
    return o;
  }();
};

}  // namespace topple::ui
