#pragma once

#include <SDL.h>

#include <glm/glm.hpp>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/render/gl_flavour.h"

namespace topple::render {

struct WindowOptions {
  std::string title = "Topple";
  glm::ivec2 size{0};  // 0: fit the desktop: portrait 9:16, e.g. 540x960 on a 1080-line screen
  bool fullscreen = false;
  bool offscreen = false;  // SDL's offscreen video driver with EGL: no display needed
  bool hidden = false;
  GlFlavour flavour = GlFlavour::Core33;
  bool vsync = true;
};

class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A resizable window with a current GL context of the chosen flavour. It owns SDL's video
// subsystem while it lives.
class SdlWindow {
 public:
  // Throws WindowError, one line, when there is no display (unless offscreen) or no context.
  static std::unique_ptr<SdlWindow> open(const WindowOptions& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  glm::ivec2 drawableSize() const;  // framebuffer pixels
  glm::ivec2 windowSize() const;    // SDL window coordinates, as mouse events report them
  void swap();
  void setFullscreen(bool on);
  SDL_Window* handle() const { return window_; }
  GlFlavour flavour() const { return flavour_; }

 private:
  explicit SdlWindow(GlFlavour flavour) : flavour_(flavour) {}

  GlFlavour flavour_;
  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

// Whether a real display can be opened (a video driver other than offscreen/dummy initialises).
bool displayAvailable();

}  // namespace topple::render
