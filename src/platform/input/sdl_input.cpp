/*
 * Drains SDL's event queue into `contacts_`, the touches now known, and reports them as one frame
 * for each call of `next`. Presses, moves and lifts change that list, while pause, focus and quit
 * events call the app's callbacks at once, from inside `next` or `waitForEvents`. Two flags in a
 * contact carry a short tap to the next frame: one says that a frame has listed it, the other that
 * it was lifted before that. A cancel empties the list and takes up a frame of its own, without
 * fingers.
 */
#include "platform/input/sdl_input.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/render/viewport.h"

namespace topple::input {
namespace {

bool isLeftButton(const SDL_MouseButtonEvent& e) { return e.button == SDL_BUTTON_LEFT; }

}  // namespace

SdlInput::SdlInput(std::function<glm::ivec2()> windowSize, AppMoments moments)
    : windowSize_(std::move(windowSize)), moments_(std::move(moments)) {}

FrameInput SdlInput::next(std::int64_t) {
  handleWaitingEvents();
  FrameInput frame;
  if (canceled_) {
    // The contacts made after the cancel begin in the next frame.
    frame.touchesCanceled = true;
    canceled_ = false;
    lastListed_.clear();
    return frame;
  }
  lastListed_.clear();
  for (Contact& c : contacts_) {
    frame.fingers.push_back({c.fingerId, c.position});
    lastListed_.push_back(c.fingerId);
    c.reported = true;
  }
  // Contacts lifted before this frame have now been listed once, which is all they were kept for.
  std::erase_if(contacts_, [](const Contact& c) { return c.lifted; });
  return frame;
}

void SdlInput::waitForEvents(int timeoutMs) {
  // With a null event SDL leaves the event it waited for in the queue, so the usual loop still
  // handles it.
  if (SDL_WaitEventTimeout(nullptr, timeoutMs) == 1) handleWaitingEvents();
}

void SdlInput::handleWaitingEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) == 1) handle(event);
}

void SdlInput::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || !isLeftButton(event.button) || fingerDown()) return;
      // A mouse contact that was lifted but not yet listed still counts here, so there is at most
      // one.
      if (mouseContact() == nullptr)
        press({true, 0, 0, freeFingerId(), virtualPoint({event.button.x, event.button.y})});
      return;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      move(mouseContact(), virtualPoint({event.motion.x, event.motion.y}));
      return;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || !isLeftButton(event.button)) return;
      // The release point matters only to a press no frame has listed yet; `lift` erases any other
      // contact at once.
      move(mouseContact(), virtualPoint({event.button.x, event.button.y}));
      lift(mouseContact());
      return;
    case SDL_FINGERDOWN: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      // A finger takes over from the mouse.
      lift(mouseContact());
      // SDL gives finger positions as fractions of the window: (0.5, 0.25) in 800x600 is (400,
      // 150).
      const glm::vec2 at = glm::vec2(event.tfinger.x, event.tfinger.y) * glm::vec2(windowSize_());
      press({false, event.tfinger.touchId, event.tfinger.fingerId, freeFingerId(), virtualPoint(at)});
      return;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      // Null after a cancel for a finger still on the screen. `move` and `lift` ignore null, so
      // that finger counts again only once it goes down anew.
      Contact* contact = fingerContact(event.tfinger.touchId, event.tfinger.fingerId);
      move(contact, virtualPoint(glm::vec2(event.tfinger.x, event.tfinger.y) * glm::vec2(windowSize_())));
      if (event.type == SDL_FINGERUP) lift(contact);
      return;
    }
    case SDL_WINDOWEVENT:
      handleWindowEvent(event.window);
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      setPaused(true);
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      setPaused(false);
      return;
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      quit();
      return;
    default:
      return;
  }
}

void SdlInput::handleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      setPaused(true);
      return;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      setPaused(false);
      return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      cancelTouches();
      if (moments_.focus) moments_.focus(false);
      return;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (moments_.focus) moments_.focus(true);
      return;
    case SDL_WINDOWEVENT_CLOSE:
      quit();
      return;
    default:
      return;
  }
}

// May reallocate the list, so a `Contact` pointer obtained before it must not be used afterwards.
void SdlInput::press(Contact contact) { contacts_.push_back(contact); }

void SdlInput::move(Contact* contact, glm::vec2 position) {
  // A lifted contact keeps the position it was lifted at until a frame lists it.
  if (contact != nullptr && !contact->lifted) contact->position = position;
}

void SdlInput::lift(Contact* contact) {
  if (contact == nullptr || contact->lifted) return;
  if (!contact->reported) {
    contact->lifted = true;
    return;
  }
  // Matches by address to remove just this contact; the caller's pointer is of no use afterwards.
  std::erase_if(contacts_, [contact](const Contact& c) { return &c == contact; });
}

SdlInput::Contact* SdlInput::mouseContact() {
  auto it = std::find_if(contacts_.begin(), contacts_.end(), [](const Contact& c) { return c.mouse; });
  return it == contacts_.end() ? nullptr : &*it;
}

SdlInput::Contact* SdlInput::fingerContact(std::int64_t touchDevice, std::int64_t sdlFinger) {
  auto it = std::find_if(contacts_.begin(), contacts_.end(), [&](const Contact& c) {
    return !c.mouse && c.touchDevice == touchDevice && c.sdlFinger == sdlFinger;
  });
  return it == contacts_.end() ? nullptr : &*it;
}

bool SdlInput::fingerDown() const {
  // Lifted contacts awaiting their frame do not count, so the mouse may press again as soon as the
  // last finger is up.
  return std::any_of(contacts_.begin(), contacts_.end(), [](const Contact& c) { return !c.mouse && !c.lifted; });
}

// If the last frame listed 0 and 1 and finger 0 has since lifted, a new finger gets 2; 0 is free
// again after a frame that does not list it.
int SdlInput::freeFingerId() const {
  auto taken = [this](int id) {
    return std::find(lastListed_.begin(), lastListed_.end(), id) != lastListed_.end() ||
           std::any_of(contacts_.begin(), contacts_.end(), [id](const Contact& c) { return c.fingerId == id; });
  };
  int id = 0;
  while (taken(id)) ++id;
  return id;
}

glm::vec2 SdlInput::virtualPoint(glm::vec2 windowPoint) const {
  const render::Viewport viewport = render::fitVirtualScreen(windowSize_());
  const glm::vec2 point = viewport.toVirtual(windowPoint);
  // Scripts take positions on the screen only (0 <= x < width), and a recorded session is one.
  return {std::clamp(point.x, 0.0f, std::nextafter(viewport.virtualSize.x, 0.0f)),
          std::clamp(point.y, 0.0f, std::nextafter(viewport.virtualSize.y, 0.0f))};
}

// Also drops taps no frame has listed yet. The flag stays set until `next` takes it, so several
// cancels between two frames make one.
void SdlInput::cancelTouches() {
  contacts_.clear();
  canceled_ = true;
}

void SdlInput::setPaused(bool paused) {
  // Minimising and hiding can both be reported for one change; only the first is passed on.
  if (paused == paused_) return;
  paused_ = paused;
  if (moments_.pause) moments_.pause(paused);
}

void SdlInput::quit() {
  // Closing the window can bring both a close and a quit event.
  if (quitTold_) return;
  quitTold_ = true;
  if (moments_.quit) moments_.quit();
}

}  // namespace topple::input
