#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine_object.h"
#include "platform/ui/binding.h"
#include "platform/ui/listener_list.h"
#include "platform/ui/selectable.h"

namespace topple {
class SceneObject;
}

namespace topple::ui {

// An on/off element. Its graphic (a check mark, a highlight: an object of its own) is drawn only
// while it is on. Toggles that name the same group object are exclusive: turning one on turns
// the others off, whether or not they are active. A change of value calls the persistent
// bindings, then the listeners added in code; a binding whose operation takes a bool receives
// the new value, any other gets its own argument.
class Toggle : public Selectable {
 public:
  Toggle();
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

  ListenerId addListener(std::function<void(bool)> listener) { return listeners_.add(std::move(listener)); }
  void removeListener(ListenerId id) { listeners_.remove(id); }
  // Removes the listeners added in code; the persistent bindings stay.
  void removeAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  const std::vector<Binding>& onValueChangedBindings() const { return onValueChanged_; }
  // A persistent binding made in code: copied with clones, kept by removeAllListeners.
  void addBinding(Binding binding) { onValueChanged_.push_back(std::move(binding)); }
  // Why a change of value would not run this binding, for the content checks; nullopt when it
  // would.
  static std::optional<std::string> bindingProblem(const Binding& binding);

  void visitFields(FieldVisitor& v) override;
  std::vector<ContentFault> contentFaults() const override;

 protected:
  // A grouped toggle is switched on (a tab stays selected when tapped again); a free one flips.
  void onClick() override;

 private:
  void turnOffOthersInGroup();
  void notify();

  bool isOn_ = false;
  Ref<SceneObject> group_;
  Ref<SceneObject> graphic_;
  std::vector<Binding> onValueChanged_;
  ListenerList<bool> listeners_;
};

}  // namespace topple::ui
