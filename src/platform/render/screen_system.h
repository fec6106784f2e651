#pragma once

#include "platform/engine/engine_system.h"
#include "platform/render/virtual_screen.h"

namespace topple::render {

// The screen the frame is laid out on and seen through: the window's shape and safe area, set by
// whoever owns the window before each frame. An engine without one (headless runs, the content
// checks) has the reference 9:16 screen with no insets.
class ScreenSystem : public EngineSystem {
 public:
  const VirtualScreen& screen() const { return screen_; }
  void setScreen(const VirtualScreen& screen) { screen_ = screen; }

  // The engine's screen, or the reference one when it has no ScreenSystem.
  static const VirtualScreen& of(const Engine& engine);

 private:
  VirtualScreen screen_;
};

}  // namespace topple::render
