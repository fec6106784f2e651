/*
 * Registers the text component with its animatable colour, and keeps the alignment in two forms,
 * the name that files carry and the parsed value. The setter derives the name from the value; a
 * field visit derives the value from the name.
 */
#include "platform/ui/text.h"

#include "platform/animation/animated_property.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/field_visitor.h"
#include "platform/engine/scene_object.h"

namespace topple::ui {
namespace {

const ComponentRegistration<Text> registration("Text");

const animation::AnimatedComponentRegistration animatedColor(
    {"text.color", "rgba", "Text", [](const SceneObject& target) { return target.getComponent<Text>() != nullptr; },
     [](SceneObject& target, int channel, float value) {
       if (auto* text = target.getComponent<Text>()) {
         glm::vec4 color = text->color();
         color[channel] = value;
         text->setColor(color);
       }
     }});

}  // namespace

void Text::setAlignment(TextAlign alignment) {
  alignment_ = alignment;
  // With the old name left in place, the next visitFields would parse it and undo the new
  // alignment.
  alignmentName_ = textAlignName(alignment);
}

void Text::visitFields(FieldVisitor& v) {
  v("text", text_);
  v("fontSize", fontSize_);
  v("color", color_);
  v("alignment", alignmentName_);
  // A name that is no alignment keeps the last good one; the content check reports it.
  if (auto parsed = parseTextAlign(alignmentName_)) alignment_ = *parsed;
}

std::vector<ContentFault> Text::contentFaults() const {
  // The name is tested, since alignment_ holds a valid value even after a bad name was read.
  if (parseTextAlign(alignmentName_)) return {};
  return {{"", "/alignment", "unknown alignment \"" + alignmentName_ + "\": one of " + std::string(textAlignNames())}};
}

}  // namespace topple::ui
