#include "platform/input/input.h"

#include <algorithm>
#include <limits>

#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"

namespace topple::input {
namespace {

// No element's rectangle contains it, so releasing here clicks nothing.
constexpr glm::vec2 offScreen{-std::numeric_limits<float>::infinity()};

}  // namespace

Input::Input(std::unique_ptr<InputSource> source) : source_(std::move(source)) {}

void Input::readInput(Engine& engine) {
  const FrameInput frame = source_->next(engine.time().frameCount);
  if (frame.touchesCanceled)
    touches_.cancel();
  else
    touches_.update(frame.fingers);
  const bool pointerWasDown = pointerDown();
  readPointer(frame.pointer);
  if (touchCount() > 0) pointerPosition_ = touch(0).position;

  if (ui::EventSystem* events = engine.system<ui::EventSystem>()) {
    feedTouchToUi(*events);
    feedPointerToUi(*events, pointerWasDown);
  }
}

void Input::readPointer(const std::optional<PointerInput>& pointer) {
  pointerMovement_ = pointer && pointer_ ? pointer->position - pointer_->position : glm::vec2(0.0f);
  pointer_ = pointer;
  if (pointer_) pointerPosition_ = pointer_->position;
}

bool Input::mouseButton(int button) const {
  if (button != 0) return false;
  const auto& touches = touches_.touches();
  return pointerDown() || std::any_of(touches.begin(), touches.end(), [](const Touch& t) { return t.isDown(); });
}

float Input::axis(std::string_view name) const {
  return name == "Mouse X" ? horizontalMovement() * mouseXSensitivity_ : 0.0f;
}

float Input::horizontalMovement() const {
  return touchCount() > 0 ? touch(0).deltaPosition.x : pointerMovement_.x;
}

void Input::feedTouchToUi(ui::EventSystem& events) {
  const auto& touches = touches_.touches();
  if (uiFinger_) {
    auto it = std::find_if(touches.begin(), touches.end(), [this](const Touch& t) { return t.fingerId == *uiFinger_; });
    if (it != touches.end() && !it->isDown()) {
      events.release(it->phase == TouchPhase::Ended ? it->position : offScreen);
      uiFinger_.reset();
    }
  }
  if (!touches.empty() && touches.front().phase == TouchPhase::Began) {
    events.press(touches.front().position);
    uiFinger_ = touches.front().fingerId;
  }
}

void Input::feedPointerToUi(ui::EventSystem& events, bool wasDown) {
  if (pointerDown() && !wasDown) events.press(pointer_->position);
  // A mouse the source stopped reporting while held counts as canceled.
  if (!pointerDown() && wasDown) events.release(pointer_ ? pointer_->position : offScreen);
}

}  // namespace topple::input
