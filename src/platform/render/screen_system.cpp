/*
 * Finds the screen an engine's frame is laid out on.
 */
#include "platform/render/screen_system.h"

#include "platform/engine/engine.h"

namespace topple::render {

const VirtualScreen& ScreenSystem::of(const Engine& engine) {
  // Static, because callers get a reference that must outlive the call.
  static const VirtualScreen reference;
  const ScreenSystem* system = engine.system<ScreenSystem>();
  return system != nullptr ? system->screen() : reference;
}

}  // namespace topple::render
