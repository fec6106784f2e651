#include "platform/ui/toggle.h"

#include <algorithm>

#include "platform/engine/component_registry.h"
#include "platform/engine/field_visitor.h"
#include "platform/engine/scene_object.h"

namespace topple::ui {
namespace {

const ComponentRegistration<Toggle> registration("Toggle");

constexpr std::size_t boolArgIndex = 1;
static_assert(std::is_same_v<std::variant_alternative_t<boolArgIndex, OpArg>, bool>);

// Every toggle in existence, so that a group finds its members without a walk of the scene and
// whether or not they are active. Groups are few and small; a linear pass is enough.
std::vector<Toggle*>& allToggles() {
  static std::vector<Toggle*> toggles;
  return toggles;
}

bool passesValue(const Binding& binding) {
  const auto* operation = binding.operationInfo();
  return operation != nullptr && operation->argIndex == boolArgIndex;
}

}  // namespace

Toggle::Toggle() { allToggles().push_back(this); }

Toggle::Toggle(const Toggle& other)
    : Selectable(other),
      isOn_(other.isOn_),
      group_(other.group_),
      graphic_(other.graphic_),
      onValueChanged_(other.onValueChanged_),
      listeners_(other.listeners_) {
  allToggles().push_back(this);
}

Toggle::~Toggle() { std::erase(allToggles(), this); }

SceneObject* Toggle::group() const { return group_.get(); }

SceneObject* Toggle::graphic() const { return graphic_.get(); }

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  if (on) turnOffOthersInGroup();
  notify();
}

void Toggle::turnOffOthersInGroup() {
  const SceneObject* group = group_.get();
  if (group == nullptr) return;
  // Handlers run while turning toggles off and may create or free toggles: pick the members
  // first and check each is still there.
  std::vector<Ref<Toggle>> others;
  for (Toggle* t : allToggles())
    if (t != this && t->isOn_ && t->group_.get() == group) others.emplace_back(t);
  for (const Ref<Toggle>& t : others)
    if (Toggle* other = t.get()) other->setIsOn(false);
}

void Toggle::notify() {
  const Ref<Toggle> self(this);
  const bool value = isOn_;
  const std::vector<Binding> bindings = onValueChanged_;
  for (const Binding& binding : bindings) {
    if (passesValue(binding)) binding.call(OpArg{value});
    else binding.call();
    if (!self) return;
  }
  listeners_.invoke(value);
}

void Toggle::onClick() { setIsOn(group_ ? true : !isOn_); }

std::optional<std::string> Toggle::bindingProblem(const Binding& binding) {
  return passesValue(binding) ? binding.problemWith(boolArgIndex) : binding.problem();
}

std::vector<ContentFault> Toggle::contentFaults() const {
  std::vector<ContentFault> faults;
  for (std::size_t i = 0; i < onValueChanged_.size(); ++i)
    if (auto problem = bindingProblem(onValueChanged_[i]))
      faults.push_back({"", "/onValueChanged/" + std::to_string(i), *problem});
  return faults;
}

void Toggle::visitFields(FieldVisitor& v) {
  Selectable::visitFields(v);
  v("isOn", isOn_);
  v("group", group_);
  v("graphic", graphic_);
  v("onValueChanged", onValueChanged_);
}

}  // namespace topple::ui
