#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/engine_system.h"
#include "platform/input/input_capture.h"
#include "platform/input/input_source.h"
#include "platform/input/touch.h"
#include "platform/input/touch_tracker.h"

namespace topple::ui {
class EventSystem;
}

namespace topple::input {

// This frame's touches, pointer and axes, read once at the start of the frame from a source (a
// window or a script) and the same for everything that asks during the frame. The app adds it
// before the UI's EventSystem; components find it with engine().system<input::Input>().
//
// It also feeds the UI's one pointer: the first finger down presses where it begins and releases
// where it ends (a canceled finger releases off the screen, which clicks nothing), and a mouse's
// primary button presses and releases the same way. Without an EventSystem it feeds nothing.
// A touch whose press the interface takes (it began on a clickable element or a touch target) is
// the interface's for its whole life: the game's calls below never list it, and neither does it
// hold the button or move "Mouse X". The same holds for a mouse press the interface takes.
//
// Read during a physics step, the touches and "Mouse X" describe the time since the previous
// step instead of the previous frame: a touch that stayed down has moved (phase and delta) by
// what it moved since then, so frames without a step lose nothing and two steps in one frame do
// not count one movement twice. A drag therefore turns whatever a step steers by the same amount
// at any frame rate.
class Input : public EngineSystem {
 public:
  // Degrees per pixel: a drag across the whole 720-pixel width turns by 72 degrees.
  static constexpr float defaultMouseXSensitivity = 0.1f;

  // The source must not be null; a run without input uses an empty ScriptedInput.
  explicit Input(std::unique_ptr<InputSource> source);

  void readInput(Engine& engine) override;
  void beginPhysicsStep(Engine& engine) override;

  // In the order the fingers went down; a touch that ends is still listed in the frame it ends.
  int touchCount() const { return static_cast<int>(touches().size()); }
  // Throws std::out_of_range for an index outside 0..touchCount()-1.
  const Touch& touch(int index) const { return touches().at(static_cast<std::size_t>(index)); }

  // Only the primary button, 0, exists: held while the mouse button is down or a finger is on the
  // screen. With several fingers it stays held until the last one lifts, so handing a drag from
  // one finger to another does not release it for a frame. Other buttons read false.
  bool mouseButton(int button) const;
  // Touch 0's position while a touch is listed, else the mouse's; else where either was last.
  glm::vec2 pointerPosition() const { return pointerPosition_; }
  // "Mouse X": horizontal movement since the previous frame (in a physics step: since the
  // previous step), in pixels times mouseXSensitivity, of touch 0, or of the mouse while no touch
  // is listed. Unknown axes read 0.
  float axis(std::string_view name) const;

  // Each frame's input passes through `capture` first (nullptr: none). It must outlive this
  // system or be unset.
  void setCapture(InputCapture* capture) { capture_ = capture; }

  float mouseXSensitivity() const { return mouseXSensitivity_; }
  void setMouseXSensitivity(float degreesPerPixel) { mouseXSensitivity_ = degreesPerPixel; }

 private:
  void readPointer(const std::optional<PointerInput>& pointer);
  void forgetTakenFingerOnceLifted();
  void keepTakenTouchesFromTheGame();
  glm::vec2 gamePointerMovement() const;
  void addToMovementSinceStep();
  bool inPhysicsStep() const;
  // This frame's touches, or in a physics step their view since the previous step.
  const std::vector<Touch>& touches() const;
  float horizontalMovement() const;
  void feedTouchToUi(ui::EventSystem& events);
  void feedPointerToUi(ui::EventSystem& events, bool wasDown);
  bool pointerDown() const { return pointer_ && pointer_->primaryDown; }

  std::unique_ptr<InputSource> source_;
  InputCapture* capture_ = nullptr;
  const Engine* engine_ = nullptr;  // the engine whose physics steps are asked about
  TouchTracker touches_;
  // This frame's touches without the one the interface took.
  std::vector<Touch> gameTouches_;
  std::optional<PointerInput> pointer_;
  glm::vec2 pointerMovement_{0.0f};
  // Movement since the last physics step began, of each finger down and of the mouse.
  std::map<int, glm::vec2> fingerMovementSinceStep_;
  glm::vec2 pointerMovementSinceStep_{0.0f};
  // What the running physics step sees.
  std::vector<Touch> stepTouches_;
  glm::vec2 stepPointerMovement_{0.0f};
  glm::vec2 pointerPosition_{0.0f};
  float mouseXSensitivity_ = defaultMouseXSensitivity;
  // The finger whose press the UI holds.
  std::optional<int> uiFinger_;
  // The finger whose touch the interface took, kept from the game until it lifts.
  std::optional<int> takenFinger_;
  bool pointerTaken_ = false;
};

}  // namespace topple::input
