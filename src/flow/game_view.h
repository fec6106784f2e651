#pragma once

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace topple {

namespace ui {
class Image;
}

// The health bar as the scene lays it out. It does nothing itself: damage, a continue and a
// level change set the fill of BarFillProgress directly.
class GameView : public Component {
 public:
  Ref<ui::Image> BarFillProgress;
  float lastValue = 0.0f;

  void visitFields(FieldVisitor& v) override;
};

}  // namespace topple
