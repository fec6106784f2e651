/*
 * Tracks struck renderers and fades their drawn tint and scale back to normal. A strike only
 * records a start time; animate derives the look from it each time it runs.
 */
#include "shooting/strike_flash.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"

namespace topple {
namespace {

// left runs from 1 at the strike to 0; at 0.5 the tint is 1.6 and the scale 1.06.
void showFlash(render::MeshRenderer& renderer, float left) {
  renderer.setDrawnTint(glm::vec4(glm::vec3(1.0f + (StrikeFlash::brightest - 1.0f) * left), 1.0f));
  renderer.setDrawnScale(1.0f + (StrikeFlash::largest - 1.0f) * left);
}

}  // namespace

void StrikeFlash::flash(Engine& engine, render::MeshRenderer& renderer) {
  if (auto* flashes = engine.system<StrikeFlash>()) flashes->start(engine, renderer);
}

void StrikeFlash::start(Engine& engine, render::MeshRenderer& renderer) {
  const double now = engine.time().unscaledTime;
  for (Flash& f : flashes_)
    if (f.renderer.get() == &renderer) {
      // Restarting the existing entry keeps one per renderer, so two fades never write to the same
      // one.
      f.startedAt = now;
      return;
    }
  flashes_.push_back({&renderer, now});
}

void StrikeFlash::animate(Engine& engine) {
  const double now = engine.time().unscaledTime;
  std::erase_if(flashes_, [now](const Flash& f) {
    render::MeshRenderer* renderer = f.renderer.get();
    if (renderer == nullptr) return true;
    const float left = 1.0f - static_cast<float>(now - f.startedAt) / duration;
    // Clamped so that the last pass writes exactly 1 for tint and scale before the entry is
    // dropped.
    showFlash(*renderer, std::max(left, 0.0f));
    return left <= 0.0f;
  });
}

}  // namespace topple
