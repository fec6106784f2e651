#include "platform/ui/rect_transform.h"

#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/engine/field_visitor.h"
#include "platform/engine/scene_object.h"
#include "platform/render/screen_system.h"
#include "platform/ui/canvas.h"

namespace topple::ui {
namespace {

const ComponentRegistration<RectTransform> registration("RectTransform");

constexpr std::string_view stretchName = "Stretch";

// A point of the screen's safe area, as an offset from the screen's centre with y up.
glm::vec2 pinPoint(const render::VirtualScreen& screen, TextAlign point) {
  const glm::vec2 along{horizontalPlace(point), verticalPlace(point)};
  const glm::vec2 yDown = screen.safeMin + along * (screen.safeMax - screen.safeMin);
  return {yDown.x - screen.size.x * 0.5f, screen.size.y * 0.5f - yDown.y};
}

// The objects from just below the layout root down to `element`, top first.
std::vector<const SceneObject*> pathBelowCanvas(const SceneObject& element) {
  std::vector<const SceneObject*> path;
  for (const SceneObject* o = &element; o != nullptr && o->getComponent<Canvas>() == nullptr; o = o->parent())
    path.push_back(o);
  return {path.rbegin(), path.rend()};
}

}  // namespace

std::optional<std::optional<RectTransform::Anchor>> RectTransform::parseAnchor(const std::string& name) {
  if (name.empty()) return std::optional<Anchor>();
  if (name == stretchName) return Anchor{.stretch = true};
  if (auto point = parseTextAlign(name)) return Anchor{.point = *point};
  return std::nullopt;
}

void RectTransform::setAnchor(std::string name) {
  anchorName_ = std::move(name);
  if (auto parsed = parseAnchor(anchorName_)) pin_ = *parsed;
}

ScreenPlacement RectTransform::screenPlacement() const {
  // Offsets from the screen centre, y up, composed like transforms: a parent's scale stretches
  // both its children's offsets and their own scales. A pinned object starts the offsets anew.
  const render::VirtualScreen& screen = render::ScreenSystem::of(engine());
  glm::vec2 offset{0.0f};
  glm::vec2 scale{1.0f};
  for (const SceneObject* o : pathBelowCanvas(object())) {
    const auto* rect = o->getComponent<RectTransform>();
    const std::optional<Anchor> pin = rect != nullptr ? rect->pin_ : std::nullopt;
    if (!pin) offset += scale * glm::vec2(o->localPosition());
    else if (pin->stretch) offset = glm::vec2(0.0f);
    else offset = pinPoint(screen, pin->point) + scale * glm::vec2(o->localPosition());
    scale *= glm::vec2(o->localScale());
  }
  const glm::vec2 screenCentre = screen.size * 0.5f;
  return {{screenCentre.x + offset.x, screenCentre.y - offset.y}, scale};
}

ScreenRect RectTransform::screenRect() const {
  if (pin_ && pin_->stretch) return {glm::vec2(0.0f), render::ScreenSystem::of(engine()).size};
  const ScreenPlacement placement = screenPlacement();
  const glm::vec2 half = glm::abs(size_ * placement.scale) * 0.5f;
  return {placement.centre - half, placement.centre + half};
}

void RectTransform::visitFields(FieldVisitor& v) {
  v("size", size_);
  v("anchor", anchorName_);
  if (auto parsed = parseAnchor(anchorName_)) pin_ = *parsed;
}

std::vector<ContentFault> RectTransform::contentFaults() const {
  if (parseAnchor(anchorName_)) return {};
  return {{"", "/anchor",
           "unknown anchor \"" + anchorName_ + "\": \"Stretch\" or one of " + std::string(textAlignNames())}};
}

}  // namespace topple::ui
