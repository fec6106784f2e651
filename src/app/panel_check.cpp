/*
 * Searches the scene for elements whose enabled image covers the whole screen and reports those
 * whose image is not a touch target. The search settles what counts as a panel, so the loop over
 * its results tests one flag.
 */
#include "app/panel_check.h"

#include "app/scene_search.h"
#include "platform/draw2d/screen_rect.h"
#include "platform/engine/scene_object.h"
#include "platform/render/screen_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace topple::app {
namespace {

bool coversTheScreen(const ui::RectTransform& rect) {
  const ui::ScreenRect area = rect.screenRect();
  const glm::vec2 screen = render::ScreenSystem::of(rect.engine()).size;
  // The comparison is exact: a rectangle flush with all four edges covers the screen, and one
  // starting at 0.1 does not.
  return area.min.x <= 0.0f && area.min.y <= 0.0f && area.max.x >= screen.x && area.max.y >= screen.y;
}

// A clear panel still holds its controls; a clear cover with nothing on it is an effect.
bool isFullScreenPanel(SceneObject* object) {
  const auto* image = object->getComponent<ui::Image>();
  const auto* rect = object->getComponent<ui::RectTransform>();
  if (image == nullptr || !image->enabled() || rect == nullptr || !coversTheScreen(*rect)) return false;
  return image->color().a > 0.0f || object->childCount() > 0;
}

}  // namespace

void checkPanels(const std::vector<SceneObject*>& roots, const std::function<void(std::string)>& fault) {
  // The predicate picks only objects with an Image, so the pointer needs no null test here.
  for (SceneObject* panel : findAll(roots, isFullScreenPanel))
    if (!panel->getComponent<ui::Image>()->touchTarget())
      fault("the full-screen panel \"" + panel->path() +
            "\" lets taps through to what lies under it: make its Image a touch target (\"touchTarget\": true)");
}

}  // namespace topple::app
