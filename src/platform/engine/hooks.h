#pragma once

#include <cstdint>

namespace topple {

// The moments at which the engine calls components. A component type's mask says which of them
// it implements, so the engine dispatches each moment only to those that do.
enum class Hook : std::uint32_t {
  Create = 1u << 0,
  Start = 1u << 1,
  Frame = 1u << 2,
  LateFrame = 1u << 3,
  PhysicsStep = 1u << 4,
  Enable = 1u << 5,
  Disable = 1u << 6,
  ContactBegin = 1u << 7,
  ContactEnd = 1u << 8,
  TriggerEnter = 1u << 9,
  BecameInvisible = 1u << 10,
  AppPause = 1u << 11,
  AppFocus = 1u << 12,
  AppQuit = 1u << 13,
  Destroy = 1u << 14,
};

using HookMask = std::uint32_t;

constexpr bool has(HookMask mask, Hook hook) { return (mask & static_cast<HookMask>(hook)) != 0; }

}  // namespace topple
