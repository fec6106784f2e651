#pragma once

#include <vector>

#include "platform/engine/engine_system.h"

namespace topple::ui {

class Toggle;

// Every toggle on an object of the engine, active or not, in the order they were put on their
// objects: a group finds its members here without a walk of the scene, inactive ones included.
// The first toggle adds it (Engine::ensureSystem); a toggle joins it when put on its object and
// leaves it when freed. Groups are few and small: a linear pass over the list is enough.
class ToggleSystem : public EngineSystem {
 public:
  const std::vector<Toggle*>& toggles() const { return toggles_; }

  void add(Toggle& toggle) { toggles_.push_back(&toggle); }
  void remove(const Toggle& toggle) { std::erase(toggles_, &toggle); }

 private:
  std::vector<Toggle*> toggles_;
};

}  // namespace topple::ui
