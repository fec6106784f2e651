#include "core/counter_pulse.h"

#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/text.h"

namespace topple {
namespace {

ui::Text* labelOf(const Ref<SceneObject>& object) {
  SceneObject* o = object.get();
  return o != nullptr ? o->getComponent<ui::Text>() : nullptr;
}

}  // namespace

void CounterPulse::animate(Engine& engine) {
  const GameManager* manager = GameManager::singleton.get();
  if (manager == nullptr) return;
  const double now = engine.time().unscaledTime;
  follow(coin_, labelOf(manager->coin_text), now);
  follow(diamond_, labelOf(manager->diamond_text), now);
}

void CounterPulse::follow(Counter& counter, ui::Text* label, double now) {
  if (label == nullptr) return;
  if (counter.label.get() != label) {
    counter = {label, label->text()};
    return;
  }
  if (label->text() != counter.seen) {
    counter.seen = label->text();
    counter.startedAt = now;
    counter.pulsing = true;
  }
  if (!counter.pulsing) return;
  const float along = static_cast<float>(now - counter.startedAt) / duration;
  counter.pulsing = along < 1.0f;
  // At its largest in the frame of the change, then easing back: a run of changes (boxes landing
  // one after another) swells it again each time rather than snapping it back first.
  const float left = 1.0f - along;
  label->setDrawnScale(counter.pulsing ? 1.0f + (largest - 1.0f) * left * left : 1.0f);
}

}  // namespace topple
