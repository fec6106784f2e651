/*
 * Turns one source snapshot per frame into touches, pointer state and accumulated movement, then
 * passes presses and releases on to the UI. Two views of the movement exist side by side: the
 * frame's own, and sums that beginPhysicsStep moves into the step copies and clears. The getters
 * built on touches() and horizontalMovement() choose between them by asking the engine whether a
 * physics step is running. That is why readInput has to run first: it stores the engine pointer
 * and fills the sums.
 */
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
  engine_ = &engine;
  FrameInput frame = source_->next(engine.time().frameCount);
  if (capture_ != nullptr) frame = capture_->filter(std::move(frame));
  if (frame.touchesCanceled) touches_.cancel();
  else touches_.update(frame.fingers);
  // Must be read before readPointer replaces pointer_, or the change between up and down would be
  // lost to the UI.
  const bool pointerWasDown = pointerDown();
  readPointer(frame.pointer);
  addToMovementSinceStep();
  // Runs after readPointer so that a listed touch wins over the mouse.
  if (!touches_.touches().empty()) pointerPosition_ = touches_.touches().front().position;

  if (ui::EventSystem* events = engine.system<ui::EventSystem>()) {
    feedTouchToUi(*events);
    feedPointerToUi(*events, pointerWasDown);
  }
}

void Input::readPointer(const std::optional<PointerInput>& pointer) {
  // Movement needs two snapshots in a row. A mouse that has just appeared reports 0 instead of a
  // jump from nowhere.
  pointerMovement_ = pointer && pointer_ ? pointer->position - pointer_->position : glm::vec2(0.0f);
  pointer_ = pointer;
  if (pointer_) pointerPosition_ = pointer_->position;
}

void Input::addToMovementSinceStep() {
  pointerMovementSinceStep_ += pointerMovement_;
  for (const Touch& t : touches_.touches()) {
    // Starting from zero keeps movement of an earlier finger with the same id out of the new
    // touch.
    if (t.phase == TouchPhase::Began) fingerMovementSinceStep_[t.fingerId] = glm::vec2(0.0f);
    else if (t.isDown()) fingerMovementSinceStep_[t.fingerId] += t.deltaPosition;
    else fingerMovementSinceStep_.erase(t.fingerId);
  }
}

void Input::beginPhysicsStep(Engine&) {
  stepTouches_ = touches_.touches();
  for (Touch& t : stepTouches_) {
    // Touches that began or ended keep the phase the frame gave them; the rest are rewritten from
    // the sums.
    if (!t.isDown() || t.phase == TouchPhase::Began) continue;
    glm::vec2& moved = fingerMovementSinceStep_[t.fingerId];
    // Moves of 3 and 4 pixels in two frames without a step show up here as 7. A second step in the
    // same frame then finds 0 and reports Stationary.
    t.deltaPosition = moved;
    t.phase = moved == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    moved = glm::vec2(0.0f);
  }
  stepPointerMovement_ = pointerMovementSinceStep_;
  pointerMovementSinceStep_ = glm::vec2(0.0f);
}

bool Input::inPhysicsStep() const { return engine_ != nullptr && engine_->inPhysicsStep(); }

const std::vector<Touch>& Input::touches() const { return inPhysicsStep() ? stepTouches_ : touches_.touches(); }

bool Input::mouseButton(int button) const {
  if (button != 0) return false;
  const auto& listed = touches_.touches();
  return pointerDown() || std::any_of(listed.begin(), listed.end(), [](const Touch& t) { return t.isDown(); });
}

float Input::axis(std::string_view name) const {
  return name == "Mouse X" ? horizontalMovement() * mouseXSensitivity_ : 0.0f;
}

float Input::horizontalMovement() const {
  // A listed touch hides the mouse completely, even when the touch itself did not move.
  if (touchCount() > 0) return touch(0).deltaPosition.x;
  return inPhysicsStep() ? stepPointerMovement_.x : pointerMovement_.x;
}

void Input::feedTouchToUi(ui::EventSystem& events) {
  const auto& listed = touches_.touches();
  if (uiFinger_) {
    auto it = std::find_if(listed.begin(), listed.end(), [this](const Touch& t) { return t.fingerId == *uiFinger_; });
    if (it != listed.end() && !it->isDown()) {
      // An ended finger releases where it lifted, so it can still click there; any other way of
      // going up, such as a cancel, releases off the screen.
      events.release(it->phase == TouchPhase::Ended ? it->position : offScreen);
      uiFinger_.reset();
    }
  }
  // Just the front touch can press, so a finger that lands behind another leaves the UI's press
  // alone.
  if (!listed.empty() && listed.front().phase == TouchPhase::Began) {
    events.press(listed.front().position);
    uiFinger_ = listed.front().fingerId;
  }
}

void Input::feedPointerToUi(ui::EventSystem& events, bool wasDown) {
  // Comparing with the previous frame makes a held button press once and not again in each frame.
  if (pointerDown() && !wasDown) events.press(pointer_->position);
  // A mouse the source stopped reporting while held counts as canceled.
  if (!pointerDown() && wasDown) events.release(pointer_ ? pointer_->position : offScreen);
}

}  // namespace topple::input
