#include "platform/ui/button.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/field_visitor.h"

namespace topple::ui {
namespace {
const ComponentRegistration<Button> registration("Button");
}  // namespace

std::optional<std::string> Button::bindingProblem(const Binding& binding) { return binding.problem(); }

void Button::onClick() {
  const Ref<Button> self(this);
  // A binding may change this button's bindings or have it freed: run a copy, and stop once the
  // button is gone.
  const std::vector<Binding> bindings = onClick_;
  for (const Binding& binding : bindings) {
    binding.call();
    if (!self) return;
  }
  listeners_.invoke();
}

std::vector<ContentFault> Button::contentFaults() const {
  std::vector<ContentFault> faults;
  for (std::size_t i = 0; i < onClick_.size(); ++i)
    if (auto problem = bindingProblem(onClick_[i])) faults.push_back({"", "/onClick/" + std::to_string(i), *problem});
  return faults;
}

void Button::visitFields(FieldVisitor& v) {
  Selectable::visitFields(v);
  v("onClick", onClick_);
}

}  // namespace topple::ui
