#pragma once

#include <vector>

#include "platform/input/frame_input.h"
#include "platform/input/touch.h"

namespace topple::input {

// Turns each frame's snapshot of fingers into touches with phases, by comparing it with the
// previous frame. The one place touch phases are decided, whatever the source.
//
// Touches are listed in the order their fingers went down. A finger that left (or was canceled)
// is still listed, at its last position, in the frame it ends, and gone the frame after.
class TouchTracker {
 public:
  // A finger down now and not before began; one down in both moved if its position changed,
  // else is stationary; one down before and absent now ended.
  void update(const std::vector<FingerInput>& fingersDown);
  // Every finger down in the previous frame ends as Canceled.
  void cancel();

  const std::vector<Touch>& touches() const { return touches_; }

 private:
  std::vector<Touch> touches_;
};

}  // namespace topple::input
