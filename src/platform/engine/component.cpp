/*
 * Forwards a component's requests to the engine of its object, which runs the hooks and tasks.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"

namespace topple {

Component::~Component() = default;

Engine& Component::engine() const { return object_->engine(); }

void Component::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Without an object only the flag is recorded; enableComponent reads it on activation.
  if (object_ == nullptr) return;
  if (enabled) engine().enableComponent(*this);
  else engine().disableComponent(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ != nullptr && object_->activeInHierarchy(); }

void Component::startTask(Task task) { engine().startTask(*this, std::move(task)); }

}  // namespace topple
