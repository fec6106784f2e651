#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/binding.h"
#include "platform/engine/component.h"
#include "platform/engine/content_error.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/field_visitor.h"
#include "platform/ui/listener_list.h"

namespace topple::ui {

// An element's event (a button's click, a toggle's change of value) with its two kinds of
// connection: persistent bindings, read from the scene file (or made in code as a scene builder
// would), copied with clones and kept by removeAllListeners; and listeners added in code, which
// a copy does not get (ListenerList). Emitting calls the bindings in their order, then the
// listeners in the order added. An event passes at most one value (Args: none, or a type OpArg
// holds): a binding whose operation takes a value of that kind receives it, any other gets its
// own argument.
template <class... Args>
class Signal {
  static_assert(sizeof...(Args) <= 1, "a binding's operation takes at most one argument");

 public:
  const std::vector<Binding>& bindings() const { return bindings_; }
  void addBinding(Binding binding) { bindings_.push_back(std::move(binding)); }

  ListenerId addListener(std::function<void(Args...)> listener) { return listeners_.add(std::move(listener)); }
  void removeListener(ListenerId id) { listeners_.remove(id); }
  // Removes the listeners added in code; the persistent bindings stay.
  void removeAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  // Why emitting would not run this binding, for the content checks; nullopt when it would.
  static std::optional<std::string> bindingProblem(const Binding& binding) {
    return passesValue(binding) ? binding.problemWith(valueIndex()) : binding.problem();
  }
  // The bindings' problems, each at its place under the field the scene file names.
  std::vector<ContentFault> contentFaults(std::string_view field) const {
    std::vector<ContentFault> faults;
    for (std::size_t i = 0; i < bindings_.size(); ++i)
      if (auto problem = bindingProblem(bindings_[i]))
        faults.push_back({"", "/" + std::string(field) + "/" + std::to_string(i), *problem});
    return faults;
  }
  void visitFields(FieldVisitor& v, const char* field) { v(field, bindings_); }

  // `owner` holds the signal. A binding may change the bindings or have the owner freed: a copy
  // runs, and the emission stops once the owner is gone.
  void emit(const Component& owner, Args... args) const {
    const Ref<const Component> alive(&owner);
    const std::vector<Binding> bindings = bindings_;
    for (const Binding& binding : bindings) {
      callBinding(binding, args...);
      if (!alive) return;
    }
    listeners_.invoke(args...);
  }

 private:
  // The index in OpArg of the value the event passes; 0 (none) for an event without one.
  static std::size_t valueIndex() {
    if constexpr (sizeof...(Args) == 0) return 0;
    else return OpArg(std::in_place_type<Args...>).index();
  }
  static bool passesValue(const Binding& binding) {
    const auto* operation = binding.operationInfo();
    return sizeof...(Args) == 1 && operation != nullptr && operation->argIndex == valueIndex();
  }
  static void callBinding(const Binding& binding, const Args&... args) {
    if (passesValue(binding)) binding.call(OpArg(args...));
    else binding.call();
  }

  std::vector<Binding> bindings_;
  ListenerList<Args...> listeners_;
};

}  // namespace topple::ui
