#include "course/catch_popups.h"

#include <algorithm>

#include "platform/draw2d/ui_painter.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"

namespace topple {
namespace {

constexpr glm::vec2 labelSize{240.0f, 90.0f};
// A dark copy behind, a little down and right, keeps the figure readable on a bright sky.
constexpr glm::vec2 shadowOffset{3.0f, 3.0f};
constexpr glm::vec4 shadowColor{0.1f, 0.08f, 0.05f, 0.8f};

ui::ScreenRect labelAround(glm::vec2 point) { return {point - labelSize * 0.5f, point + labelSize * 0.5f}; }

}  // namespace

void CatchPopups::show(Engine& engine, glm::vec3 worldPoint, glm::vec4 color) {
  if (auto* popups = engine.system<CatchPopups>())
    popups->popups_.push_back({worldPoint, color, engine.time().unscaledTime});
}

std::vector<CatchPopups::Shown> CatchPopups::shown(const Engine& engine) const {
  std::vector<Shown> out;
  const render::Camera* camera = render::Camera::main(engine);
  if (camera == nullptr) return out;
  const double now = engine.time().unscaledTime;
  for (const Popup& p : popups_) {
    const float age = static_cast<float>(now - p.startedAt) / lifetime;
    const glm::vec3 seen = camera->worldToScreenPoint(p.worldPoint);
    if (age >= 1.0f || seen.z <= 0.0f) continue;
    const float alpha = std::min(1.0f, 2.0f * (1.0f - age));
    out.push_back({glm::vec2(seen.x, seen.y - rise * age), glm::vec4(glm::vec3(p.color), p.color.a * alpha)});
  }
  return out;
}

void CatchPopups::paint(const Engine& engine, ui::UiPainter& painter) const {
  for (const Shown& s : shown(engine)) {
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
