/*
 * Turns one source snapshot per frame into the touches and pointer state that the UI and the game
 * see. readInput updates the tracker, offers new presses to the UI, copies the touches the UI did
 * not take into gameTouches_, and adds up movement for the next physics step. beginPhysicsStep
 * moves those sums into a second view, which touch and axis queries read while a step runs.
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
  // Saved before readPointer replaces pointer_, since a press or release shows only as a
  // difference between two frames.
  const bool pointerWasDown = pointerDown();
  readPointer(frame.pointer);
  // Must come before the UI feed: run afterwards, it would see the newly claimed touch as Began
  // and drop the claim at once.
  forgetTakenFingerOnceLifted();
  if (ui::EventSystem* events = engine.system<ui::EventSystem>()) {
    feedTouchToUi(*events);
    feedPointerToUi(*events, pointerWasDown);
  }
  keepTakenTouchesFromTheGame();
  addToMovementSinceStep();
  if (!gameTouches_.empty()) pointerPosition_ = gameTouches_.front().position;
}

void Input::forgetTakenFingerOnceLifted() {
  if (!takenFinger_) return;
  const auto& listed = touches_.touches();
  auto it = std::find_if(listed.begin(), listed.end(), [this](const Touch& t) { return t.fingerId == *takenFinger_; });
  // Gone, or down again as a new touch, which the interface has yet to claim.
  if (it == listed.end() || it->phase == TouchPhase::Began) takenFinger_.reset();
}

void Input::keepTakenTouchesFromTheGame() {
  gameTouches_.clear();
  // With no finger taken, takenFinger_ is empty and differs from every id, so all touches pass.
  for (const Touch& t : touches_.touches())
    if (t.fingerId != takenFinger_) gameTouches_.push_back(t);
}

void Input::readPointer(const std::optional<PointerInput>& pointer) {
  // A delta needs a mouse in both this snapshot and the previous one, so a mouse that appears does
  // not count as a jump.
  pointerMovement_ = pointer && pointer_ ? pointer->position - pointer_->position : glm::vec2(0.0f);
  pointer_ = pointer;
  if (pointer_) pointerPosition_ = pointer_->position;
}

void Input::addToMovementSinceStep() {
  pointerMovementSinceStep_ += gamePointerMovement();
  for (const Touch& t : gameTouches_) {
    // Starting from zero keeps a reused finger id from inheriting earlier movement.
    if (t.phase == TouchPhase::Began) fingerMovementSinceStep_[t.fingerId] = glm::vec2(0.0f);
    else if (t.isDown()) fingerMovementSinceStep_[t.fingerId] += t.deltaPosition;
    else fingerMovementSinceStep_.erase(t.fingerId);
  }
}

void Input::beginPhysicsStep(Engine&) {
  stepTouches_ = gameTouches_;
  for (Touch& t : stepTouches_) {
    if (!t.isDown() || t.phase == TouchPhase::Began) continue;
    glm::vec2& moved = fingerMovementSinceStep_[t.fingerId];
    t.deltaPosition = moved;
    t.phase = moved == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    // Zeroed once read: frames moving 3 and 4 pixels right without a step give the next step 7,
    // and a second step in the same frame sees Stationary.
    moved = glm::vec2(0.0f);
  }
  stepPointerMovement_ = pointerMovementSinceStep_;
  pointerMovementSinceStep_ = glm::vec2(0.0f);
}

bool Input::inPhysicsStep() const { return engine_ != nullptr && engine_->inPhysicsStep(); }

const std::vector<Touch>& Input::touches() const { return inPhysicsStep() ? stepTouches_ : gameTouches_; }

bool Input::mouseButton(int button) const {
  if (button != 0) return false;
  return (pointerDown() && !pointerTaken_) ||
         std::any_of(gameTouches_.begin(), gameTouches_.end(), [](const Touch& t) { return t.isDown(); });
}

float Input::axis(std::string_view name) const {
  return name == "Mouse X" ? horizontalMovement() * mouseXSensitivity_ : 0.0f;
}

float Input::horizontalMovement() const {
  if (touchCount() > 0) return touch(0).deltaPosition.x;
  return inPhysicsStep() ? stepPointerMovement_.x : gamePointerMovement().x;
}

glm::vec2 Input::gamePointerMovement() const { return pointerTaken_ ? glm::vec2(0.0f) : pointerMovement_; }

void Input::feedTouchToUi(ui::EventSystem& events) {
  const auto& listed = touches_.touches();
  if (uiFinger_) {
    auto it = std::find_if(listed.begin(), listed.end(), [this](const Touch& t) { return t.fingerId == *uiFinger_; });
    if (it != listed.end() && !it->isDown()) {
      events.release(it->phase == TouchPhase::Ended ? it->position : offScreen);
      uiFinger_.reset();
    }
  }
  // A finger landing behind another in the list does not press, even if it later becomes the
  // first, as its Began phase is over by then.
  if (!listed.empty() && listed.front().phase == TouchPhase::Began) {
    // Remembered even when the press is not taken, because the UI must still get the matching
    // release.
    uiFinger_ = listed.front().fingerId;
    if (events.press(listed.front().position)) takenFinger_ = uiFinger_;
  }
}

void Input::feedPointerToUi(ui::EventSystem& events, bool wasDown) {
  if (pointerDown() && !wasDown) pointerTaken_ = events.press(pointer_->position);
  // A mouse the source stopped reporting while held counts as canceled.
  if (!pointerDown() && wasDown) {
    events.release(pointer_ ? pointer_->position : offScreen);
    pointerTaken_ = false;
  }
}

}  // namespace topple::input
