/*
 * Turns presses and releases into clicks on interface elements. A press remembers the element its
 * hit test finds; the release repeats the test and clicks only if it finds the same one. The test
 * takes the canvases topmost first and stops at the first with a clickable element under the
 * point.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/engine/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace topple::ui {
namespace {

// Sibling indices from the root down: comparing two of these orders objects depth-first.
std::vector<int> hierarchyPosition(const SceneObject& object) {
  std::vector<int> position;
  // Collected from the object upwards, then reversed so that comparison starts at the root: index
  // 2 under a root of index 0 gives {2, 0}, then {0, 2}.
  for (const SceneObject* o = &object; o != nullptr; o = o->parent()) position.push_back(o->siblingIndex());
  std::reverse(position.begin(), position.end());
  return position;
}

Selectable* clickableAt(const SceneObject& object, glm::vec2 point) {
  Selectable* selectable = object.getComponent<Selectable>();
  if (selectable == nullptr || !selectable->canClick()) return nullptr;
  const RectTransform* rect = object.getComponent<RectTransform>();
  return rect != nullptr && rect->screenRect().contains(point) ? selectable : nullptr;
}

// The last hit in depth-first order below `object`, which is what draws on top. A nested canvas
// is a tree of its own and is searched in its own turn.
void findTopmost(const SceneObject& object, glm::vec2 point, Selectable*& topmost) {
  // The object is tested before its children, so a clickable descendant under the point replaces
  // it, and a later sibling replaces an earlier one.
  if (Selectable* s = clickableAt(object, point)) topmost = s;
  for (const SceneObject* child : object.children()) {
    // Skipping a child leaves out its whole subtree.
    if (!child->activeInHierarchy() || child->getComponent<Canvas>() != nullptr) continue;
    findTopmost(*child, point, topmost);
  }
}

}  // namespace

void EventSystem::press(glm::vec2 screenPoint) { pressed_ = hit(screenPoint); }

void EventSystem::release(glm::vec2 screenPoint) {
  Selectable* pressed = pressed_.get();
  // Cleared before the click, so a release ends the press even when it clicks nothing, and
  // handlers already see no press held.
  pressed_.reset();
  // The hit test asks canClick() again, so an element made non-interactable since the press is not
  // clicked.
  if (pressed == nullptr || hit(screenPoint) != pressed) return;
  lastClicked_ = &pressed->object();
  pressed->click();
}

void EventSystem::tap(glm::vec2 screenPoint) {
  press(screenPoint);
  release(screenPoint);
}

Selectable* EventSystem::hit(glm::vec2 screenPoint) const {
  for (Canvas* canvas : canvasesTopFirst()) {
    Selectable* topmost = nullptr;
    findTopmost(canvas->object(), screenPoint, topmost);
    if (topmost != nullptr) return topmost;
  }
  return nullptr;
}

Selectable* EventSystem::pressed() const { return pressed_.get(); }

std::vector<Canvas*> EventSystem::canvasesTopFirst() const {
  struct Entry {
    Canvas* canvas;
    std::vector<int> position;
  };
  std::vector<Entry> entries;
  for (const Ref<Canvas>& c : canvases_)
    if (Canvas* canvas = c.get(); canvas != nullptr && canvas->isActiveAndEnabled())
      entries.push_back({canvas, hierarchyPosition(canvas->object())});
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.canvas->sortOrder() != b.canvas->sortOrder()) return a.canvas->sortOrder() > b.canvas->sortOrder();
    // Vectors compare element by element, and a longer one beats its own prefix: {0, 2} precedes
    // {0, 1}, and a nested canvas at {0, 1} precedes its ancestor at {0}.
    return a.position > b.position;
  });
  std::vector<Canvas*> sorted;
  for (const Entry& e : entries) sorted.push_back(e.canvas);
  return sorted;
}

void EventSystem::addCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), Ref<Canvas>(&canvas)) == canvases_.end())
    canvases_.emplace_back(&canvas);
}

void EventSystem::removeCanvas(Canvas& canvas) {
  // Entries whose canvas no longer exists are dropped in the same pass.
  std::erase_if(canvases_, [&canvas](const Ref<Canvas>& c) { return c.get() == &canvas || !c; });
}

void EventSystem::sceneCleared(Engine&) {
  canvases_.clear();
  pressed_.reset();
  lastClicked_.reset();
}

}  // namespace topple::ui
