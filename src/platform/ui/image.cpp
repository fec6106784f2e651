/*
 * Registers the image component with its two animatable properties, and holds the fill amount
 * within 0..1 on both ways in, the setter and the field visit. Animation writes through the
 * setters, so an animated fill is clamped as well, while colour channels are stored as they come.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animated_property.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/field_visitor.h"
#include "platform/engine/scene_object.h"
#include "platform/render/texture_cache.h"

namespace topple::ui {
namespace {

const ComponentRegistration<Image> registration("Image");

bool hasImage(const SceneObject& target) { return target.getComponent<Image>() != nullptr; }

// Animation delivers one channel per call, so the colour is read, one component replaced and the
// whole written back; the other three keep their current values. Channel 0 is red and 3 is alpha.
const animation::AnimatedComponentRegistration animatedColor({"image.color", "rgba", "Image", hasImage,
                                                              [](SceneObject& target, int channel, float value) {
                                                                if (auto* image = target.getComponent<Image>()) {
                                                                  glm::vec4 color = image->color();
                                                                  color[channel] = value;
                                                                  image->setColor(color);
                                                                }
                                                              }});
const animation::AnimatedComponentRegistration animatedFill({"image.fillAmount", "", "Image", hasImage,
                                                             [](SceneObject& target, int, float value) {
                                                               if (auto* image = target.getComponent<Image>())
                                                                 image->setFillAmount(value);
                                                             }});

// NaN needs its own case because its comparisons are all false and std::clamp would hand it back
// unchanged. Otherwise 1.3 gives 1, and -0.2 gives 0.
float clampedFill(float amount) { return std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

}  // namespace

void Image::setFillAmount(float amount) { fillAmount_ = clampedFill(amount); }

void Image::visitFields(FieldVisitor& v) {
  v("color", color_);
  // A visitor that only reads the fields finds the amount already in range, so the clamp that
  // follows changes nothing for it.
  v("fillAmount", fillAmount_);
  // A reader writes the field directly; hold the file's value to the same range as the setter.
  fillAmount_ = clampedFill(fillAmount_);
  v("texture", texture_);
  v("touchTarget", touchTarget_);
}

std::vector<ContentFault> Image::contentFaults() const {
  // The fault is placed at the texture field, so a report can point to the entry in the content.
  if (auto problem = render::textureProblem(*this, texture_)) return {{"", "/texture", *problem}};
  return {};
}

}  // namespace topple::ui
