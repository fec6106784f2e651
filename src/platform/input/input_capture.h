#pragma once

#include "platform/input/frame_input.h"

namespace topple::input {

// Something the platform shows over the whole screen (an advert) that takes the touches before
// the game and the interface see them. The Input system hands it each frame's input as the source
// reported it and goes on with what it returns.
class InputCapture {
 public:
  virtual ~InputCapture() = default;

  virtual FrameInput filter(FrameInput reported) = 0;
};

}  // namespace topple::input
