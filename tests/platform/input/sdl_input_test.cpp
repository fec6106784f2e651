// The window's input source, fed with events pushed into SDL's queue.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "input_test_fixture.h"
#include "platform/input/sdl_input.h"

namespace topple::input {
namespace {

// A window twice as wide as the virtual screen and as tall: the screen fills its middle, from
// x = 360 to 1080, with a bar either side.
constexpr glm::ivec2 wideWindow{1440, 1280};

// Each test pushes raw SDL events, runs a frame and compares the touches as text. The window size
// comes from a lambda, so no real window has to be open.
class SdlInputTest : public InputTest {
 protected:
  SdlInputTest() {
    EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // SDL's queue is shared by the whole process, so events left from an earlier test or from
    // start-up would otherwise show up in the first frame.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    AppMoments moments{[this](bool paused) { told.push_back(paused ? "pause" : "resume"); },
                       [this](bool focused) { told.push_back(focused ? "focus" : "blur"); },
                       [this] { told.push_back("quit"); }};
    // addInput takes ownership, and the raw pointer kept here is just for reading the touches.
    input = &addInput(std::make_unique<SdlInput>([] { return wideWindow; }, moments));
  }
  // Pairs with the init in the constructor, since SDL counts the users of a subsystem.
  ~SdlInputTest() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

  // x and y are window pixels, before the bar is taken off. Passing SDL_TOUCH_MOUSEID as which
  // marks the event as one SDL made from a finger.
  static void mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  // The state claims that the left button is held even where a test means hovering, so a motion
  // without an earlier press must not start a touch by itself.
  static void mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }
  // SDL gives finger positions as fractions of the window: x 0.5 is pixel 720, which is 360 on the
  // virtual screen once the 360 wide bar is taken off, and y 0.25 is 320.
  static void finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  static void windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    SDL_PushEvent(&e);
  }
  static void event(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  }

  // Each call advances one frame, so two calls in a row show how a touch goes on without new
  // events.
  std::string frame() {
    runFrame();
    return describeTouches(*input);
  }

  Input* input = nullptr;
  // What the app was told, in order of arrival.
  std::vector<std::string> told;
};

// The window is as tall as the screen, so the scale is 1 and x just loses the bar: 540 becomes
// 180. The delta is taken from the last position, here 180 - 360 = -180 and 960 - 640 = 320.
TEST_F(SdlInputTest, TheMouseButtonIsFingerZeroThroughTheLetterbox) {
  mouseMotion(300, 300);  // hovering does nothing
  EXPECT_EQ(frame(), "");
  mouseButton(SDL_MOUSEBUTTONDOWN, 720, 640);
  EXPECT_EQ(frame(), "0 Began (360,640) d(0,0)");
  mouseMotion(540, 960);
  EXPECT_EQ(frame(), "0 Moved (180,960) d(-180,320)");
  EXPECT_EQ(frame(), "0 Stationary (180,960) d(0,0)");
  mouseButton(SDL_MOUSEBUTTONDOWN, 720, 640, SDL_BUTTON_RIGHT);  // other buttons do nothing
  mouseButton(SDL_MOUSEBUTTONUP, 720, 640, SDL_BUTTON_RIGHT);
  EXPECT_EQ(frame(), "0 Stationary (180,960) d(0,0)");
  mouseButton(SDL_MOUSEBUTTONUP, 540, 960);
  EXPECT_EQ(frame(), "0 Ended (180,960) d(0,0)");
  EXPECT_EQ(frame(), "");

  // Pressed on the bar left of the screen and below the window: held at the screen's edges.
  mouseButton(SDL_MOUSEBUTTONDOWN, 10, 1500);
  // x 10 would map to -350 and is held at 0. y is held just under 1280, so it is checked as a
  // range and not through the exact text of frame().
  runFrame();
  ASSERT_EQ(input->touchCount(), 1);
  EXPECT_EQ(input->touch(0).position.x, 0.0f);
  EXPECT_LT(input->touch(0).position.y, 1280.0f);
  EXPECT_GT(input->touch(0).position.y, 1279.9f);
}

// Press and release arrive in the same frame. The release is held back to the next one, or the
// game would miss the tap.
TEST_F(SdlInputTest, AClickBetweenTwoFramesIsDownForOneFrame) {
  mouseButton(SDL_MOUSEBUTTONDOWN, 720, 640);
  mouseButton(SDL_MOUSEBUTTONUP, 720, 640);
  EXPECT_EQ(frame(), "0 Began (360,640) d(0,0)");
  EXPECT_EQ(frame(), "0 Ended (360,640) d(0,0)");
  // The touch number is 0 although SDL's finger id is 7.
  finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  finger(SDL_FINGERUP, 7, 0.5f, 0.25f);
  EXPECT_EQ(frame(), "0 Began (360,320) d(0,0)");
  EXPECT_EQ(frame(), "0 Ended (360,320) d(0,0)");
}

// SDL can mirror touches as mouse events and the mouse as touches. Counting the mirrored ones
// would report one finger twice.
TEST_F(SdlInputTest, EventsSdlMakesFromTheOtherDeviceAreIgnored) {
  mouseButton(SDL_MOUSEBUTTONDOWN, 720, 640, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
  finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
  EXPECT_EQ(frame(), "");
  finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
  mouseMotion(300, 300, SDL_TOUCH_MOUSEID);
  EXPECT_EQ(frame(), "0 Began (360,640) d(0,0)");
  EXPECT_EQ(frame(), "0 Stationary (360,640) d(0,0)") << "the finger's synthesised mouse motion moved nothing";
}

TEST_F(SdlInputTest, FingersTakeTheLowestFreeNumberAndAFingerTakesOverFromTheMouse) {
  mouseButton(SDL_MOUSEBUTTONDOWN, 720, 640);
  EXPECT_EQ(frame(), "0 Began (360,640) d(0,0)");
  // The first finger ends the mouse's touch. Number 0 is still reported as Ended in this frame, so
  // the fingers get 1 and 2.
  finger(SDL_FINGERDOWN, 100, 0.5f, 0.25f);
  finger(SDL_FINGERDOWN, 200, 0.5f, 0.75f);
  EXPECT_EQ(frame(), "0 Ended (360,640) d(0,0) | 1 Began (360,320) d(0,0) | 2 Began (360,960) d(0,0)");
  mouseButton(SDL_MOUSEBUTTONUP, 720, 640);
  mouseButton(SDL_MOUSEBUTTONDOWN, 720, 640);  // ignored while a finger is down
  EXPECT_EQ(frame(), "1 Stationary (360,320) d(0,0) | 2 Stationary (360,960) d(0,0)");
  // One finger lifts and another goes down before the next frame: it does not take the lifted
  // one's number, so the game sees one touch end and another begin.
  finger(SDL_FINGERUP, 100, 0.5f, 0.25f);
  // Number 1 is still held by the ending touch, so the new finger gets 0. It is listed last
  // because the list follows the order of going down.
  finger(SDL_FINGERDOWN, 300, 0.5f, 0.5f);
  EXPECT_EQ(frame(), "1 Ended (360,320) d(0,0) | 2 Stationary (360,960) d(0,0) | 0 Began (360,640) d(0,0)");
  finger(SDL_FINGERUP, 300, 0.5f, 0.5f);
  // Number 1 came free after the last frame, while 0 is now the one that is ending.
  finger(SDL_FINGERDOWN, 400, 0.5f, 0.5f);
  EXPECT_EQ(frame(), "2 Stationary (360,960) d(0,0) | 0 Ended (360,640) d(0,0) | 1 Began (360,640) d(0,0)");
}

// Nine events give seven moments: hiding a window that is already minimized adds no second pause,
// and the close followed by SDL_QUIT gives one quit.
TEST_F(SdlInputTest, WindowEventsGiveTheAppMomentsEachOnce) {
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  windowEvent(SDL_WINDOWEVENT_HIDDEN);
  windowEvent(SDL_WINDOWEVENT_RESTORED);
  event(SDL_APP_WILLENTERBACKGROUND);
  event(SDL_APP_DIDENTERFOREGROUND);
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  windowEvent(SDL_WINDOWEVENT_CLOSE);
  event(SDL_QUIT);
  frame();
  EXPECT_EQ(told, (std::vector<std::string>{"pause", "resume", "pause", "resume", "blur", "focus", "quit"}));
}

TEST_F(SdlInputTest, LosingFocusCancelsTheTouches) {
  finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  // Ignored because a finger is down, so a single touch is there to be cancelled.
  mouseButton(SDL_MOUSEBUTTONDOWN, 720, 640);
  EXPECT_EQ(frame(), "0 Began (360,640) d(0,0)");
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  finger(SDL_FINGERUP, 1, 0.5f, 0.5f);  // the finger that was taken away lifts: nothing
  EXPECT_EQ(frame(), "0 Canceled (360,640) d(0,0)");
  EXPECT_EQ(frame(), "");
  // After the cancelled touch has been reported for one frame, number 0 is free again.
  mouseButton(SDL_MOUSEBUTTONDOWN, 720, 640);
  EXPECT_EQ(frame(), "0 Began (360,640) d(0,0)");
}

}  // namespace
}  // namespace topple::input
