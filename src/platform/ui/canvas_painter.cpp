/*
 * Paints the active canvases bottom first, walking each one twice: once to collect the graphics of
 * toggles that are off, then to draw what remains. Both walks use the same child filter, so a
 * nested canvas is reached through the event system's list and not through its parent. The hidden
 * list links the two walks and holds for the current canvas alone.
 */
#include "platform/ui/canvas_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/render/texture_cache.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace topple::ui {
namespace {

// The children that belong to this canvas's drawing: active, and no canvas of their own.
template <class Visit>
void forEachOwnChild(const SceneObject& object, Visit&& visit) {
  // A nested canvas is skipped even when it is disabled. The event system's list leaves it out as
  // well, so its elements are then not drawn at all.
  for (const SceneObject* child : object.children())
    if (child->activeInHierarchy() && child->getComponent<Canvas>() == nullptr) visit(*child);
}

ScreenRect scaledAboutCentre(const ScreenRect& rect, float scale) {
  const glm::vec2 half = rect.size() * (0.5f * scale);
  return {rect.centre() - half, rect.centre() + half};
}

}  // namespace

void CanvasPainter::paint(const EventSystem& events, UiPainter& painter) {
  const std::vector<Canvas*> topFirst = events.canvasesTopFirst();
  for (auto it = topFirst.rbegin(); it != topFirst.rend(); ++it) {
    const SceneObject& root = (*it)->object();
    hiddenGraphics_.clear();
    // The whole canvas is searched before anything is drawn, because a toggle's graphic may come
    // earlier in depth-first order than the toggle itself.
    findHiddenGraphics(root);
    paintTree(root, events, painter);
  }
}

void CanvasPainter::findHiddenGraphics(const SceneObject& object) {
  if (const Toggle* toggle = object.getComponent<Toggle>(); toggle != nullptr && !toggle->isOn())
    if (const SceneObject* graphic = toggle->graphic()) hiddenGraphics_.push_back(graphic);
  forEachOwnChild(object, [this](const SceneObject& child) { findHiddenGraphics(child); });
}

void CanvasPainter::paintTree(const SceneObject& object, const EventSystem& events, UiPainter& painter) {
  // Returning before the children are visited is what leaves out everything below the graphic too.
  if (std::find(hiddenGraphics_.begin(), hiddenGraphics_.end(), &object) != hiddenGraphics_.end()) return;
  paintElement(object, events, painter);
  forEachOwnChild(object, [&](const SceneObject& child) { paintTree(child, events, painter); });
}

void CanvasPainter::paintElement(const SceneObject& object, const EventSystem& events, UiPainter& painter) {
  const RectTransform* rect = object.getComponent<RectTransform>();
  if (rect == nullptr) return;
  const ScreenPlacement placement = rect->screenPlacement();
  const ScreenRect area = rect->screenRect();
  if (const Image* image = object.getComponent<Image>(); image != nullptr && image->enabled()) {
    glm::vec4 color = image->color();
    // The tint multiplies channel by channel: a red of 0.5 under the default pressed tint of 0.78
    // is drawn as 0.39. The text below keeps its own colour.
    if (const Selectable* selectable = object.getComponent<Selectable>())
      color *= selectable->tint(events.pressed() == selectable);
    painter.image(area, textures_.get(image->texture()), color, image->fillAmount());
  }
  if (const Text* text = object.getComponent<Text>(); text != nullptr && text->enabled()) {
    // Area and font grow by the same factor. With a drawn scale of 1.5, a 100 by 40 area becomes
    // 150 by 60 about the same centre, and font size 20 under a placement scale of -2 becomes 20 *
    // 2 * 1.5 = 60; the absolute value keeps a mirrored element's font size positive.
    const float scale = text->drawnScale();
    painter.text(text->text(), scaledAboutCentre(area, scale),
                 static_cast<float>(text->fontSize()) * std::abs(placement.scale.y) * scale, text->color(),
                 text->alignment());
  }
}

}  // namespace topple::ui
