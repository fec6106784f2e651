/*
 * Connects a button's click to its signal, and exposes that signal's bindings to field visitors
 * and content checks as "onClick".
 */
#include "platform/ui/button.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/field_visitor.h"

namespace topple::ui {
namespace {
// Constructed for its side effect during static initialisation; nothing else here refers to it.
const ComponentRegistration<Button> registration("Button");
}  // namespace

void Button::onClick() { clicked_.emit(*this); }

std::vector<ContentFault> Button::contentFaults() const { return clicked_.contentFaults("onClick"); }

void Button::visitFields(FieldVisitor& v) {
  Selectable::visitFields(v);
  clicked_.visitFields(v, "onClick");
}

}  // namespace topple::ui
