#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/binding.h"
#include "platform/ui/listener_list.h"
#include "platform/ui/selectable.h"

namespace topple::ui {

// A clickable element. A click calls the persistent bindings (from the scene file, in file
// order), then the listeners added in code (in the order added). A handler may remove listeners
// or destroy objects, this button's included, during the click.
class Button : public Selectable {
 public:
  ListenerId addListener(std::function<void()> listener) { return listeners_.add(std::move(listener)); }
  void removeListener(ListenerId id) { listeners_.remove(id); }
  // Removes the listeners added in code; the persistent bindings stay.
  void removeAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  const std::vector<Binding>& onClickBindings() const { return onClick_; }
  // A persistent binding made in code (as a scene builder would): it is copied with clones and
  // survives removeAllListeners.
  void addBinding(Binding binding) { onClick_.push_back(std::move(binding)); }
  // Why a click would not run this binding, for the content checks; nullopt when it would.
  static std::optional<std::string> bindingProblem(const Binding& binding);

  void visitFields(FieldVisitor& v) override;
  std::vector<ContentFault> contentFaults() const override;

 protected:
  void onClick() override;

 private:
  std::vector<Binding> onClick_;
  ListenerList<> listeners_;
};

}  // namespace topple::ui
