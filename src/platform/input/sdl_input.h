#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/input_source.h"

union SDL_Event;
struct SDL_WindowEvent;

namespace topple::input {

// The moments of the app that the window's events tell; any may be left empty.
struct AppMoments {
  // Minimised, hidden or sent to the background (true); back on the screen (false). Each change
  // is told once.
  std::function<void(bool paused)> pause;
  std::function<void(bool focused)> focus;
  // The window was closed or the system ends the app; told once.
  std::function<void()> quit;
};

// The window's touches: each frame it handles the SDL events that arrived since the last one.
// SDL's fingers are fingers, numbered from 0 by the lowest number free; while no finger is down
// the mouse's left button is a finger too, so a desktop plays like a phone. Positions go
// through the letterboxed virtual screen into virtual pixels, held on the screen (a touch on the
// bars beside it counts at its edge). Touch-only: no pointer is reported.
//
// Mouse events SDL makes from touches and touches it makes from the mouse are ignored, so nothing
// counts twice. A finger that goes down and up between two frames is reported down in one frame.
// Focus loss cancels the touches. SDL must be initialised with its video (or events) subsystem.
class SdlInput final : public InputSource {
 public:
  // `windowSize` gives the window's size in the coordinates of SDL's mouse events; it is asked
  // at each event, so a resized window maps right.
  SdlInput(std::function<glm::ivec2()> windowSize, AppMoments moments);

  FrameInput next(std::int64_t frame) override;
  // Handles the waiting events as next does, waiting up to `timeoutMs` for one to arrive: for an
  // app that runs no frames while it is paused.
  void waitForEvents(int timeoutMs);

 private:
  struct Contact {
    bool mouse = false;
    std::int64_t touchDevice = 0;
    std::int64_t sdlFinger = 0;
    int fingerId = 0;
    glm::vec2 position{0.0f};
    bool reported = false;  // listed in a frame already
    bool lifted = false;    // up before any frame listed it: listed once, then dropped
  };

  void handleWaitingEvents();
  void handle(const SDL_Event& event);
  void handleWindowEvent(const SDL_WindowEvent& event);
  void press(Contact contact);
  void move(Contact* contact, glm::vec2 position);
  void lift(Contact* contact);
  Contact* mouseContact();
  Contact* fingerContact(std::int64_t touchDevice, std::int64_t sdlFinger);
  bool fingerDown() const;
  int freeFingerId() const;
  glm::vec2 virtualPoint(glm::vec2 windowPoint) const;
  void cancelTouches();
  void setPaused(bool paused);
  void quit();

  std::function<glm::ivec2()> windowSize_;
  AppMoments moments_;
  std::vector<Contact> contacts_;  // in the order they went down
  // Numbers listed in the last frame stay taken until the next, so a finger that left and a new
  // one are not seen as one touch.
  std::vector<int> lastListed_;
  bool canceled_ = false;
  bool paused_ = false;
  bool quitTold_ = false;
};

}  // namespace topple::input
