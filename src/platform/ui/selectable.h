#pragma once

#include <glm/glm.hpp>

#include "platform/engine/component.h"

namespace topple::ui {

// What the event system can click: a button or a toggle. Only an interactable one on an active
// object, itself enabled, receives taps or reacts to click(). Its state tints the Image on its
// object: one colour for normal, one while a press holds it, one while it is not interactable.
class Selectable : public Component {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable);
  bool canClick() const { return interactable_ && isActiveAndEnabled(); }

  struct Tints {
    glm::vec4 normal{1.0f};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
  };
  const Tints& tints() const { return tints_; }
  Tints& tints() { return tints_; }
  // The colour multiplied into the element's image now, `pressed` telling whether the event
  // system holds a press on it.
  glm::vec4 tint(bool pressed) const;

  // What a tap does; nothing when canClick() is false.
  void click();

  void visitFields(FieldVisitor& v) override;
  void onDisable() override;

 protected:
  virtual void onClick() = 0;

 private:
  // Hidden or no longer interactable, it drops a press held on it: showing it again before the
  // finger lifts must not turn that press into a click.
  void forgetPress();

  bool interactable_ = true;
  Tints tints_;
};

}  // namespace topple::ui
