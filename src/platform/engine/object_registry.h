#pragma once

#include <cstdint>
#include <vector>

namespace topple {
class EngineObject;
}

namespace topple {

// Process-wide table of live engine objects (scene objects and components), addressed by slot
// and generation. A slot's generation changes when its object goes away, so a handle that kept
// the old generation reads as empty instead of dangling. The table never shrinks: handles stay
// safe to test even after the engine that made them is gone.
class ObjectRegistry {
 public:
  struct Id {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 is never live: a default Id is empty
    friend bool operator==(Id, Id) = default;
  };

  static ObjectRegistry& instance();

  Id add(EngineObject* object);
  void remove(Id id);
  EngineObject* find(Id id) const {
    if (id.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.slot];
    return s.generation == id.generation ? s.object : nullptr;
  }

 private:
  struct Slot {
    EngineObject* object = nullptr;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
};

}  // namespace topple
