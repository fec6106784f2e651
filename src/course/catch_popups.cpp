/*
 * Keeps a list of rising "+1" figures and draws them over the picture. Each entry stores only a
 * world point, a colour, a start time and a sideways place; shown derives position and fading from
 * these on every call, so the figures follow a moving camera. paint draws what shown returns, and
 * animate erases the entries whose time is up.
 */
#include "course/catch_popups.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "core/scene_contract.h"
#include "platform/draw2d/ui_painter.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace topple {
namespace {

constexpr glm::vec2 labelSize{240.0f, 90.0f};
// A dark copy behind, a little down and right, keeps the figure readable on a bright sky.
constexpr glm::vec2 shadowOffset{2.0f, 3.0f};
constexpr glm::vec4 shadowColor{0.12f, 0.08f, 0.02f, 0.6f};

// Figures still rising from the last third of a second take the places beside the point in turn.
constexpr double togetherSeconds = 0.3;
constexpr float besidePlaces[] = {0.0f, 1.0f, -1.0f};

ui::ScreenRect labelAround(glm::vec2 point) { return {point - labelSize * 0.5f, point + labelSize * 0.5f}; }

// Keeps the landing's x and z and takes only the height from the top of the floor's bounds. A
// floor without a mesh renderer, or a renderer without bounds, leaves the landing unchanged.
glm::vec3 overTheEdge(const Engine& engine, glm::vec3 landing) {
  const SceneObject* floor = engine.findWithTag(contract::tag::floor);
  const auto* renderer = floor != nullptr ? floor->getComponent<render::MeshRenderer>() : nullptr;
  const std::optional<Bounds> bounds = renderer != nullptr ? renderer->worldBounds() : std::nullopt;
  return bounds ? glm::vec3(landing.x, bounds->max.y, landing.z) : landing;
}

}  // namespace

void CatchPopups::show(Engine& engine, glm::vec3 landing, glm::vec4 color) {
  if (auto* popups = engine.system<CatchPopups>()) popups->add(engine, landing, color);
}

void CatchPopups::add(const Engine& engine, glm::vec3 landing, glm::vec4 color) {
  const double now = engine.time().unscaledTime;
  // Counted before the new figure joins the list: the first gets place 0, a second within 0.3 s
  // goes 80 pixels right, a third 80 left, and a fourth is back at 0.
  const auto together = std::count_if(popups_.begin(), popups_.end(),
                                      [now](const Popup& p) { return now - p.startedAt < togetherSeconds; });
  const float place = besidePlaces[static_cast<std::size_t>(together) % std::size(besidePlaces)];
  popups_.push_back({overTheEdge(engine, landing), color, now, place * besideGap});
}

std::vector<CatchPopups::Shown> CatchPopups::shown(const Engine& engine) const {
  std::vector<Shown> out;
  const render::Camera* camera = render::Camera::main(engine);
  if (camera == nullptr) return out;
  const double now = engine.time().unscaledTime;
  for (const Popup& p : popups_) {
    // Age is the share of the lifetime used up, 0 at the start and 1 at the end.
    const float age = static_cast<float>(now - p.startedAt) / lifetime;
    const glm::vec3 seen = camera->worldToScreenPoint(p.worldPoint);
    // Finished figures are skipped here too, since they stay in the list until animate next runs.
    // A depth of zero or less means the point is not in front of the camera.
    if (age >= 1.0f || seen.z <= 0.0f) continue;
    // Full until half the life is over, then falling evenly: age 0.5 gives 1, age 0.75 gives 0.5.
    const float alpha = std::min(1.0f, 2.0f * (1.0f - age));
    // Screen y grows downwards, so rising subtracts: at age 0.5 the figure stands 55 pixels
    // higher.
    out.push_back(
        {glm::vec2(seen.x + p.beside, seen.y - rise * age), glm::vec4(glm::vec3(p.color), p.color.a * alpha)});
  }
  return out;
}

void CatchPopups::paint(const Engine& engine, ui::UiPainter& painter) const {
  for (const Shown& s : shown(engine)) {
    // Scaled by the figure's own alpha so that both fade together: at 0.5 the shadow's 0.6 becomes
    // 0.3.
    const glm::vec4 shadow(glm::vec3(shadowColor), shadowColor.a * s.color.a);
    painter.text("+1", labelAround(s.screenPoint + shadowOffset), textHeight, shadow, ui::TextAlign::MiddleCenter);
    painter.text("+1", labelAround(s.screenPoint), textHeight, s.color, ui::TextAlign::MiddleCenter);
  }
}

void CatchPopups::animate(Engine& engine) {
  const double now = engine.time().unscaledTime;
  std::erase_if(popups_, [now](const Popup& p) { return now - p.startedAt >= lifetime; });
}

}  // namespace topple
