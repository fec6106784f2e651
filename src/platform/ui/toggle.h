#pragma once

#include <vector>

#include "platform/engine/engine_object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/signal.h"

namespace topple {
class SceneObject;
}

namespace topple::ui {

class ToggleSystem;

// An on/off element. Its graphic (a check mark, a highlight: an object of its own) is drawn only
// while it is on. Toggles that name the same group object are exclusive: turning one on turns
// the others off, whether or not they are active. A change of value emits `valueChanged`: the
// persistent bindings (the scene file's "onValueChanged"), then the listeners added in code; a
// binding whose operation takes a bool receives the new value, any other gets its own argument.
class Toggle : public Selectable {
 public:
  using ValueChangedEvent = Signal<bool>;

  Toggle() = default;
  // A copy joins its engine's toggles when it is put on its object, as any toggle does.
  Toggle(const Toggle& other);
  ~Toggle() override;

  bool isOn() const { return isOn_; }
  // Notifies only when the value changes. Turning a grouped toggle on first turns the others of
  // its group off (each of them notifies), then notifies for this one.
  void setIsOn(bool on);

  SceneObject* group() const;
  void setGroup(SceneObject* group) { group_ = group; }
  // What shows the on state; nullptr for none. Hiding it is drawing only: the object stays active.
  SceneObject* graphic() const;
  void setGraphic(SceneObject* graphic) { graphic_ = graphic; }

  ValueChangedEvent& valueChanged() { return valueChanged_; }
  const ValueChangedEvent& valueChanged() const { return valueChanged_; }

  void visitFields(FieldVisitor& v) override;
  std::vector<ContentFault> contentFaults() const override;
  void onAttach() override;

 protected:
  // A grouped toggle is switched on (a tab stays selected when tapped again); a free one flips.
  void onClick() override;

 private:
  void turnOffOthersInGroup();

  bool isOn_ = false;
  Ref<SceneObject> group_;
  Ref<SceneObject> graphic_;
  ValueChangedEvent valueChanged_;
  ToggleSystem* system_ = nullptr;  // the engine's, once on an object
};

}  // namespace topple::ui
