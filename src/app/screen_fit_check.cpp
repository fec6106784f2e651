/*
 * Lays the drawn interface elements out on two screen shapes in turn and reports each one that
 * runs past an edge. The shape is switched on the engine's shared ScreenSystem, so it must be set
 * before any rectangle is read, and the screen found at the start is put back at the end. An
 * element that fails on both shapes is reported twice.
 */
#include "app/screen_fit_check.h"

#include <cmath>
#include <sstream>

#include "app/scene_search.h"
#include "platform/draw2d/screen_rect.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/render/screen_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace topple::app {
namespace {

// Layout in floats may land a hair past an edge it was placed on.
constexpr float edgeTolerance = 0.5f;

// The name appears only in the fault's text; the aspect is what sets the screen.
struct Shape {
  const char* name;
  float aspect;
};
constexpr Shape shapes[] = {{"3:4", render::widestScreenAspect}, {"9:21", render::tallestScreenAspect}};

// An element with its image disabled still counts if its text is enabled, and the other way round.
bool isDrawn(SceneObject* object) {
  if (object->getComponent<ui::RectTransform>() == nullptr) return false;
  const auto* image = object->getComponent<ui::Image>();
  const auto* text = object->getComponent<ui::Text>();
  return (image != nullptr && image->enabled()) || (text != nullptr && text->enabled());
}

// The edges of the screen the rectangle runs past, "" when it lies on the screen.
std::string edgesLeft(const ui::ScreenRect& rect, glm::vec2 screen) {
  // Opposite edges can both be listed. With min at (-3, -10) and max on the screen the result is
  // "top and left"; a min.x of -0.4 is within the tolerance and adds nothing.
  std::string edges;
  auto add = [&edges](bool past, const char* edge) {
    if (past) edges += (edges.empty() ? "" : " and ") + std::string(edge);
  };
  add(rect.min.y < -edgeTolerance, "top");
  add(rect.max.y > screen.y + edgeTolerance, "bottom");
  add(rect.min.x < -edgeTolerance, "left");
  add(rect.max.x > screen.x + edgeTolerance, "right");
  return edges;
}

// Rounding is for the message alone, as edgesLeft has judged the exact values. A left or top edge
// reported there still reads -1 or less, since anything below -0.5 rounds away from zero.
std::string describe(const ui::ScreenRect& rect) {
  std::ostringstream out;
  out << "(" << std::round(rect.min.x) << ", " << std::round(rect.min.y) << ")-(" << std::round(rect.max.x) << ", "
      << std::round(rect.max.y) << ")";
  return out.str();
}

}  // namespace

void checkScreenFit(const std::vector<SceneObject*>& roots, const std::function<void(std::string)>& fault) {
  const std::vector<SceneObject*> elements = findAll(roots, isDrawn);
  // Besides saving work, this keeps front() below from being called on an empty vector.
  if (elements.empty()) return;
  // The first element's engine stands for all, so the roots must belong to one engine.
  auto& screens = elements.front()->engine().ensureSystem<render::ScreenSystem>();
  const render::VirtualScreen before = screens.screen();
  for (const Shape& shape : shapes) {
    screens.setScreen(render::VirtualScreen::ofAspect(shape.aspect));
    const glm::vec2 size = screens.screen().size;
    for (SceneObject* element : elements) {
      const ui::ScreenRect rect = element->getComponent<ui::RectTransform>()->screenRect();
      const std::string edges = edgesLeft(rect, size);
      if (edges.empty()) continue;
      fault("the element \"" + element->path() + "\" leaves the " + shape.name + " screen (" +
            std::to_string(static_cast<int>(size.x)) + " x " + std::to_string(static_cast<int>(std::round(size.y))) +
            ") past its " + edges + " edge: its rectangle is " + describe(rect) +
            "; pin it to the nearer edge (\"anchor\") or bring it nearer the middle");
    }
  }
  screens.setScreen(before);
}

}  // namespace topple::app
