/*
 * Holds an element's clickable state and keeps the event system in step with it: becoming not
 * interactable or disabled drops a held press.
 */
#include "platform/ui/selectable.h"

#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/ui/event_system.h"

namespace topple::ui {

void Selectable::setInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable) forgetPress();
}

void Selectable::onDisable() { forgetPress(); }

void Selectable::forgetPress() {
  if (EventSystem* events = engine().system<EventSystem>()) events->forgetPress(*this);
}

void Selectable::click() {
  // Tested again because listeners to the event system's clicks run first and may have disabled
  // the element.
  if (canClick()) onClick();
}

glm::vec4 Selectable::tint(bool pressed) const {
  // Not interactable wins over pressed.
  if (!interactable_) return tints_.disabled;
  return pressed ? tints_.pressed : tints_.normal;
}

void Selectable::visitFields(FieldVisitor& v) {
  v("interactable", interactable_);
  v("normalColor", tints_.normal);
  v("pressedColor", tints_.pressed);
  v("disabledColor", tints_.disabled);
}

}  // namespace topple::ui
