#pragma once

#include <glm/glm.hpp>

namespace topple::input {

// Where a finger is in its life, as seen by one frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger as one frame sees it. Positions are virtual-screen pixels (720 wide), x to the
// right and y down from the top edge, the convention of ui::ScreenRect.
struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};
  // Movement since the previous frame; zero in the frames the touch begins, ends or is canceled.
  glm::vec2 deltaPosition{0.0f};

  bool isDown() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

}  // namespace topple::input
