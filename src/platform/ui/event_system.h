#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/engine_object.h"
#include "platform/engine/engine_system.h"
#include "platform/ui/listener_list.h"

namespace topple {
class SceneObject;
}

namespace topple::ui {

class Canvas;
class Selectable;

// Routes pointer input to the user interface. The app adds one to the engine before the first
// scene opens (engine.addSystem(std::make_unique<EventSystem>())); the input layer calls press
// and release with screen points in virtual-screen pixels, y from the top.
//
// A press stops at the topmost element under it that is a clickable button or toggle (interactable,
// enabled, on an active object) or a touch target (an enabled Image that takes touches, such as a
// full-screen panel's background). Topmost: the canvas with the highest sort order first (ties:
// the canvas later in depth-first hierarchy order), then within a canvas the element later in
// depth-first order (later siblings and children draw over earlier ones). Buttons that cannot be
// clicked do not stop it; a touch target stops it and clicks nothing.
//
// A click needs the press to begin on the element and end on it while it stays clickable: an
// element hidden, disabled or made not interactable during the press forgets it, and one shown
// after the press began never had it.
class EventSystem : public EngineSystem {
 public:
  // One pointer: a press replaces an earlier press that was not released. True when the interface
  // takes the press (a clickable element or a touch target lies there); the input layer then
  // keeps that touch from the game.
  bool press(glm::vec2 screenPoint);
  // Clicks the pressed element when the release hits it too, as a phone does; a release that
  // slid off the element clicks nothing.
  void release(glm::vec2 screenPoint);
  void tap(glm::vec2 screenPoint);

  // The element that received the last click (set before its handlers run, so they may read
  // it); empty before any click and once that element is destroyed.
  Ref<SceneObject> lastClicked() const { return lastClicked_; }
  // Told of every click, before the clicked element's own handlers run: what any press sounds
  // like is one listener here, not a binding on every button.
  ListenerList<>& clicks() { return clicks_; }

  // The element a press at this point would click, or nullptr (also where a touch target covers
  // what lies under it).
  Selectable* hit(glm::vec2 screenPoint) const;
  // The element the press not yet released began on, or nullptr.
  Selectable* pressed() const;

  // The enabled canvases on active objects, topmost first: the order of the search for a hit,
  // and the reverse of the order they are drawn in.
  std::vector<Canvas*> canvasesTopFirst() const;

  // Called by a Selectable that can no longer be clicked: a press held on it clicks nothing.
  void forgetPress(const Selectable& selectable);

  // Called by Canvas when it is enabled and disabled.
  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);

  void sceneCleared(Engine&) override;

 private:
  // The element a press at this point stops at, clickable or a touch target, or nullptr.
  const SceneObject* topmostAt(glm::vec2 screenPoint) const;

  std::vector<Ref<Canvas>> canvases_;
  Ref<Selectable> pressed_;
  Ref<SceneObject> lastClicked_;
  ListenerList<> clicks_;
};

}  // namespace topple::ui
