#include "platform/ui/rect_transform.h"

#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/engine/field_visitor.h"
#include "platform/engine/scene_object.h"
#include "platform/render/virtual_screen.h"
#include "platform/ui/canvas.h"

namespace topple::ui {
namespace {

const ComponentRegistration<RectTransform> registration("RectTransform");

// The objects from just below the layout root down to `element`, top first.
std::vector<const SceneObject*> pathBelowCanvas(const SceneObject& element) {
  std::vector<const SceneObject*> path;
  for (const SceneObject* o = &element; o != nullptr && o->getComponent<Canvas>() == nullptr; o = o->parent())
    path.push_back(o);
  return {path.rbegin(), path.rend()};
}

}  // namespace

ScreenPlacement RectTransform::screenPlacement() const {
  // Offsets from the screen centre, y up, composed like transforms: a parent's scale stretches
  // both its children's offsets and their own scales.
  glm::vec2 offset{0.0f};
  glm::vec2 scale{1.0f};
  for (const SceneObject* o : pathBelowCanvas(object())) {
    offset += scale * glm::vec2(o->localPosition());
    scale *= glm::vec2(o->localScale());
  }
  const glm::vec2 screenCentre{render::virtualScreenWidth * 0.5f, render::virtualScreenHeight * 0.5f};
  return {{screenCentre.x + offset.x, screenCentre.y - offset.y}, scale};
}

ScreenRect RectTransform::screenRect() const {
  const ScreenPlacement placement = screenPlacement();
  const glm::vec2 half = glm::abs(size_ * placement.scale) * 0.5f;
  return {placement.centre - half, placement.centre + half};
}

void RectTransform::visitFields(FieldVisitor& v) { v("size", size_); }

}  // namespace topple::ui
