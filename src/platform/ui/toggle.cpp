/*
 * Keeps an on/off value, tells listeners when it changes and holds grouped toggles to one on at a
 * time. A click goes through setIsOn, which turns the rest of the group off before emitting its
 * own change. Group members are found through the engine's shared ToggleSystem, so a grouped
 * toggle must be attached before it is turned on.
 */
#include "platform/ui/toggle.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/toggle_system.h"

namespace topple::ui {
namespace {
const ComponentRegistration<Toggle> registration("Toggle");
}  // namespace

// system_ is not copied: it stays null until the copy's own onAttach.
Toggle::Toggle(const Toggle& other)
    : Selectable(other),
      isOn_(other.isOn_),
      group_(other.group_),
      graphic_(other.graphic_),
      valueChanged_(other.valueChanged_) {}

Toggle::~Toggle() {
  if (system_ != nullptr) system_->remove(*this);
}

void Toggle::onAttach() {
  system_ = &engine().ensureSystem<ToggleSystem>();
  system_->add(*this);
}

SceneObject* Toggle::group() const { return group_.get(); }

SceneObject* Toggle::graphic() const { return graphic_.get(); }

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  // Stored before the others are turned off, so their handlers already see this toggle on.
  isOn_ = on;
  if (on) turnOffOthersInGroup();
  valueChanged_.emit(*this, isOn_);
}

void Toggle::turnOffOthersInGroup() {
  const SceneObject* group = group_.get();
  if (group == nullptr) return;
  // Handlers run while turning toggles off and may create or free toggles: pick the members
  // first and check each is still there.
  std::vector<Ref<Toggle>> others;
  for (Toggle* t : system_->toggles())
    if (t != this && t->isOn_ && t->group_.get() == group) others.emplace_back(t);
  // A toggle that an earlier handler already turned off returns early from setIsOn and does not
  // notify twice.
  for (const Ref<Toggle>& t : others)
    if (Toggle* other = t.get()) other->setIsOn(false);
}

void Toggle::onClick() { setIsOn(group_ ? true : !isOn_); }

std::vector<ContentFault> Toggle::contentFaults() const { return valueChanged_.contentFaults("onValueChanged"); }

void Toggle::visitFields(FieldVisitor& v) {
  Selectable::visitFields(v);
  v("isOn", isOn_);
  v("group", group_);
  v("graphic", graphic_);
  valueChanged_.visitFields(v, "onValueChanged");
}

}  // namespace topple::ui
