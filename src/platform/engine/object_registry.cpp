#include "platform/engine/object_registry.h"

namespace topple {

ObjectRegistry& ObjectRegistry::instance() {
  static ObjectRegistry registry;
  return registry;
}

ObjectRegistry::Id ObjectRegistry::add(EngineObject* object) {
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[slot].object = object;
  return Id{slot, slots_[slot].generation};
}

void ObjectRegistry::remove(Id id) {
  if (find(id) == nullptr) return;
  Slot& s = slots_[id.slot];
  s.object = nullptr;
  // Skip 0 on wrap-around so a default-constructed Id can never match a live slot.
  if (++s.generation == 0) s.generation = 1;
  freeSlots_.push_back(id.slot);
}

}  // namespace topple
