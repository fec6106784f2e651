#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/component_registry.h"
#include "platform/engine/field_visitor.h"
#include "platform/render/texture_cache.h"

namespace topple::ui {
namespace {

const ComponentRegistration<Image> registration("Image");

float clampedFill(float amount) { return std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

}  // namespace

void Image::setFillAmount(float amount) { fillAmount_ = clampedFill(amount); }

void Image::visitFields(FieldVisitor& v) {
  v("color", color_);
  v("fillAmount", fillAmount_);
  // A reader writes the field directly; hold the file's value to the same range as the setter.
  fillAmount_ = clampedFill(fillAmount_);
  v("texture", texture_);
  v("touchTarget", touchTarget_);
}

std::vector<ContentFault> Image::contentFaults() const {
  if (auto problem = render::textureProblem(*this, texture_)) return {{"", "/texture", *problem}};
  return {};
}

}  // namespace topple::ui
