/*
 * Turns a press and a release at screen points into at most one click, and answers which element
 * lies on top at a point. Press and release run the same search: canvases topmost first, and
 * within each the last catching element in depth-first order. Between the two calls the state is
 * pressed_, a Ref that reads as null once its element is destroyed and that forgetPress may clear
 * early.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/engine/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace topple::ui {
namespace {

// Sibling indices from the root down: comparing two of these orders objects depth-first.
std::vector<int> hierarchyPosition(const SceneObject& object) {
  std::vector<int> position;
  // Collected from the object upwards, then reversed: the third child of a root with index 0 gives
  // {2, 0}, which becomes {0, 2}.
  for (const SceneObject* o = &object; o != nullptr; o = o->parent()) position.push_back(o->siblingIndex());
  std::reverse(position.begin(), position.end());
  return position;
}

Selectable* clickableOn(const SceneObject& object) {
  Selectable* selectable = object.getComponent<Selectable>();
  return selectable != nullptr && selectable->canClick() ? selectable : nullptr;
}

bool isTouchTarget(const SceneObject& object) {
  const Image* image = object.getComponent<Image>();
  return image != nullptr && image->enabled() && image->touchTarget();
}

// Whether a press at the point stops at this object: a clickable element, or a touch target.
bool catches(const SceneObject& object, glm::vec2 point) {
  if (clickableOn(object) == nullptr && !isTouchTarget(object)) return false;
  const RectTransform* rect = object.getComponent<RectTransform>();
  return rect != nullptr && rect->screenRect().contains(point);
}

// The last catch in depth-first order below `object`, which is what draws on top. A nested canvas
// is a tree of its own and is searched in its own turn.
void findTopmost(const SceneObject& object, glm::vec2 point, const SceneObject*& topmost) {
  // The parent is recorded before its children, so a later catch overwrites it. Children are
  // searched even when the parent misses the point, since they may lie outside its rectangle.
  if (catches(object, point)) topmost = &object;
  for (const SceneObject* child : object.children()) {
    if (!child->activeInHierarchy() || child->getComponent<Canvas>() != nullptr) continue;
    findTopmost(*child, point, topmost);
  }
}

}  // namespace

bool EventSystem::press(glm::vec2 screenPoint) {
  const SceneObject* taken = topmostAt(screenPoint);
  // A touch target leaves pressed_ empty yet still returns true, so the press is taken but its
  // release clicks nothing.
  pressed_ = taken != nullptr ? clickableOn(*taken) : nullptr;
  return taken != nullptr;
}

void EventSystem::release(glm::vec2 screenPoint) {
  Selectable* pressed = pressed_.get();
  // Cleared before any handler runs, so a handler already sees no press held and may start a new
  // one without losing it here.
  pressed_.reset();
  if (pressed == nullptr || hit(screenPoint) != pressed) return;
  lastClicked_ = &pressed->object();
  clicks_.invoke();
  pressed->click();
}

void EventSystem::tap(glm::vec2 screenPoint) {
  // This replaces a press that is still held elsewhere, and the release then ends it.
  press(screenPoint);
  release(screenPoint);
}

void EventSystem::forgetPress(const Selectable& selectable) {
  // A press held on another element is left alone.
  if (pressed_.get() == &selectable) pressed_.reset();
}

const SceneObject* EventSystem::topmostAt(glm::vec2 screenPoint) const {
  for (Canvas* canvas : canvasesTopFirst()) {
    const SceneObject* topmost = nullptr;
    findTopmost(canvas->object(), screenPoint, topmost);
    // The first canvas with a catch ends the search, so a touch target there also covers clickable
    // elements on the canvases below.
    if (topmost != nullptr) return topmost;
  }
  return nullptr;
}

Selectable* EventSystem::hit(glm::vec2 screenPoint) const {
  const SceneObject* topmost = topmostAt(screenPoint);
  return topmost != nullptr ? clickableOn(*topmost) : nullptr;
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
    // Vectors compare lexicographically and a prefix is the smaller: {0, 2, 1} is greater than {0,
    // 2}, so at equal sort orders a nested canvas comes before the one containing it.
    return a.position > b.position;
  });
  std::vector<Canvas*> sorted;
  for (const Entry& e : entries) sorted.push_back(e.canvas);
  return sorted;
}

void EventSystem::addCanvas(Canvas& canvas) {
  // A canvas listed twice would be painted twice in a frame.
  if (std::find(canvases_.begin(), canvases_.end(), Ref<Canvas>(&canvas)) == canvases_.end())
    canvases_.emplace_back(&canvas);
}

void EventSystem::removeCanvas(Canvas& canvas) {
  // Entries whose canvas has been destroyed are swept out on the same pass.
  std::erase_if(canvases_, [&canvas](const Ref<Canvas>& c) { return c.get() == &canvas || !c; });
}

void EventSystem::sceneCleared(Engine&) {
  // The listeners in clicks_ are kept, so they go on hearing clicks in the next scene.
  canvases_.clear();
  pressed_.reset();
  lastClicked_.reset();
}

}  // namespace topple::ui
