#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace topple::input {

// A finger on the screen, in virtual-screen pixels, y down from the top.
struct FingerInput {
  int fingerId = 0;
  glm::vec2 position{0.0f};
};

// A mouse, for sources that have one. Only the primary button is reported.
struct PointerInput {
  glm::vec2 position{0.0f};
  bool primaryDown = false;
};

// What a source saw in one frame: a snapshot, not events. The Input system derives every phase
// by comparing snapshots, so every source gets the same touch behaviour.
struct FrameInput {
  // The fingers on the screen now, each id once. Fingers new in this frame are listed after the
  // others in this order.
  std::vector<FingerInput> fingers;
  // Absent for touch-only sources (phones, scripts).
  std::optional<PointerInput> pointer;
  // The system took the touches away (focus lost, a call): the fingers down in the previous frame
  // end as Canceled, and `fingers` is not read this frame.
  bool touchesCanceled = false;
};

}  // namespace topple::input
