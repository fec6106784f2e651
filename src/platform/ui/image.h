#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/engine/component.h"

namespace topple::ui {

// A filled rectangle of its element, in its colour, showing a texture tinted by the colour when it
// names one. The fill amount shows a part of it, from the left edge: the health bar is an image
// whose fill amount is the health.
class Image : public Component {
 public:
  // RGBA, each 0..1; opaque white by default.
  glm::vec4 color() const { return color_; }
  void setColor(glm::vec4 color) { color_ = color; }
  // Always within 0..1: callers subtract damage from it freely and rely on the clamp.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);
  // A PNG file below the content's textures folder; empty for the colour alone.
  const std::string& texture() const { return texture_; }
  void setTexture(std::string texture) { texture_ = std::move(texture); }
  // A touch target takes the presses that land on it although it clicks nothing: whatever lies
  // under it, interface or game, never sees them. A full-screen panel's background is one.
  bool touchTarget() const { return touchTarget_; }
  void setTouchTarget(bool touchTarget) { touchTarget_ = touchTarget; }

  void visitFields(FieldVisitor& v) override;
  std::vector<ContentFault> contentFaults() const override;

 private:
  glm::vec4 color_{1.0f};
  float fillAmount_ = 1.0f;
  std::string texture_;
  bool touchTarget_ = false;
};

}  // namespace topple::ui
