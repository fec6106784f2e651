#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/draw2d/text_align.h"
#include "platform/engine/component.h"

namespace topple::ui {

// A text label drawn inside its element's rectangle. The colour defaults to opaque black, so a
// label is readable on an image of the default colour (white).
class Text : public Component {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  // Glyph height in virtual-screen pixels, before the element's scale.
  std::int32_t fontSize() const { return fontSize_; }
  void setFontSize(std::int32_t size) { fontSize_ = size; }
  // RGBA, each 0..1.
  glm::vec4 color() const { return color_; }
  void setColor(glm::vec4 color) { color_ = color; }
  // Centred in the rectangle unless a file or code says otherwise.
  TextAlign alignment() const { return alignment_; }
  void setAlignment(TextAlign alignment);

  // Drawn only (a pulse): the label is drawn this many times its size about its rectangle's
  // centre. No file holds it and layout does not see it.
  float drawnScale() const { return drawnScale_; }
  void setDrawnScale(float scale) { drawnScale_ = scale; }

  void visitFields(FieldVisitor& v) override;
  std::vector<ContentFault> contentFaults() const override;

 private:
  std::string text_;
  std::int32_t fontSize_ = 24;
  glm::vec4 color_{0.0f, 0.0f, 0.0f, 1.0f};
  std::string alignmentName_ = "MiddleCenter";  // as files write it
  TextAlign alignment_ = TextAlign::MiddleCenter;
  float drawnScale_ = 1.0f;
};

}  // namespace topple::ui
