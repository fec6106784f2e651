#pragma once

#include "platform/engine/component.h"

namespace topple::ui {

// What the event system can click: a button or a toggle. Only an interactable one on an active
// object, itself enabled, receives taps or reacts to click().
class Selectable : public Component {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable) { interactable_ = interactable; }
  bool canClick() const { return interactable_ && isActiveAndEnabled(); }

  // What a tap does; nothing when canClick() is false.
  void click();

  void visitFields(FieldVisitor& v) override;

 protected:
  virtual void onClick() = 0;

 private:
  bool interactable_ = true;
};

}  // namespace topple::ui
