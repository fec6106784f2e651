#pragma once

#include <glm/glm.hpp>

#include "platform/engine/component.h"

namespace topple::ui {

// A filled rectangle of its element. The fill amount shows a part of it, from the left edge:
// the health bar is an image whose fill amount is the health.
class Image : public Component {
 public:
  // RGBA, each 0..1; opaque white by default.
  glm::vec4 color() const { return color_; }
  void setColor(glm::vec4 color) { color_ = color; }
  // Always within 0..1: callers subtract damage from it freely and rely on the clamp.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);

  void visitFields(FieldVisitor& v) override;

 private:
  glm::vec4 color_{1.0f};
  float fillAmount_ = 1.0f;
};

}  // namespace topple::ui
