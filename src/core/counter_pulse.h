#pragma once

#include <string>

#include "platform/engine/engine_object.h"
#include "platform/engine/engine_system.h"

namespace topple {

namespace ui {
class Text;
}

// The in-play coin and diamond counters pulse when their number changes, whatever changed it (a
// landing, a purchase, a reward): the label is drawn larger at once and eases back
// (ui::Text::setDrawnScale). A label seen for the first time (a new scene's) shows its number
// without a pulse. Drawn only, on unscaled time.
class CounterPulse : public EngineSystem {
 public:
  static constexpr float duration = 0.3f;  // seconds
  static constexpr float largest = 1.4f;   // drawn scale in the frame of the change

  void animate(Engine& engine) override;
  void sceneCleared(Engine&) override { coin_ = diamond_ = {}; }

 private:
  struct Counter {
    Ref<ui::Text> label;
    std::string seen;
    double startedAt = 0.0;
    bool pulsing = false;
  };

  static void follow(Counter& counter, ui::Text* label, double now);

  Counter coin_;
  Counter diamond_;
};

}  // namespace topple
