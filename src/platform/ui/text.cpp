#include "platform/ui/text.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/field_visitor.h"

namespace topple::ui {
namespace {
const ComponentRegistration<Text> registration("Text");
}  // namespace

void Text::visitFields(FieldVisitor& v) {
  v("text", text_);
  v("fontSize", fontSize_);
  v("color", color_);
}

}  // namespace topple::ui
