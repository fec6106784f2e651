#include "platform/ui/selectable.h"

#include "platform/engine/field_visitor.h"

namespace topple::ui {

void Selectable::click() {
  if (canClick()) onClick();
}

void Selectable::visitFields(FieldVisitor& v) { v("interactable", interactable_); }

}  // namespace topple::ui
