#pragma once

#include <cstdint>

#include "platform/input/frame_input.h"

namespace topple::input {

// Where the Input system gets each frame's fingers and pointer from: a window, or a script.
//
// A source reports state, not events. One that receives events between frames (a window) and
// sees a finger go down and up before the next frame reports it down for that one frame, so a
// quick tap is not lost; and it reports mouse events synthesized from touches as nothing, so a
// finger is not seen twice.
class InputSource {
 public:
  virtual ~InputSource() = default;

  // Called once per frame, in frame order, with the engine's frame number (1 for the first
  // frame, as Time::frameCount counts it).
  virtual FrameInput next(std::int64_t frame) = 0;
};

}  // namespace topple::input
