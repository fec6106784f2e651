#include "platform/render/sdl_window.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace topple::render {
namespace {

constexpr glm::ivec2 referenceSize{720, 1280};

// SDL's messages are one line already; this keeps ours so when SDL's is empty.
WindowError sdlError(std::string_view what) {
  std::string reason = SDL_GetError();
  std::replace(reason.begin(), reason.end(), '\n', ' ');
  return WindowError(std::string(what) + (reason.empty() ? "" : ": " + reason));
}

bool isHeadlessDriver(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

// A portrait 9:16 window that fills about nine tenths of the usable desktop, in steps of 16 so
// that the virtual screen scales without a fractional row.
glm::ivec2 desktopFit() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return referenceSize;
  const int byHeight = usable.h * 9 / 10 / 16;
  const int byWidth = usable.w * 9 / 10 / 9;
  const int steps = std::max(1, std::min(byHeight, byWidth));
  return {steps * 9, steps * 16};
}

// Every library loaded by now (the GL or EGL loader, the driver it picked, the driver's compiler)
// stays loaded for the life of the process. SDL unloads them when the last window closes, and a
// driver unloaded that way takes with it the globals that still point at its allocations: the
// leak checker of the sanitizer builds then reports those allocations as lost, and the next
// window would load the driver all over again.
// (A browser page loads no libraries of its own.)
void keepLoadedLibraries() {
#ifndef __EMSCRIPTEN__
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
          dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

void requestContext(GlFlavour flavour) {
  SDL_GL_ResetAttributes();
  if (flavour == GlFlavour::Core33) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options) {
  // The driver is chosen when the video subsystem starts, so the hint goes first; reset it
  // otherwise, lest an earlier offscreen window in this process decide for this one.
  if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  else SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  std::unique_ptr<SdlWindow> window(new SdlWindow(options.flavour));
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw sdlError("cannot start SDL's video");
  window->videoStarted_ = true;

  // Without DISPLAY and without SDL_VIDEODRIVER, SDL quietly picks the offscreen driver: a
  // window nobody sees. Only an explicit choice of such a driver counts.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!options.offscreen && std::getenv("SDL_VIDEODRIVER") == nullptr &&
      (driver == nullptr || isHeadlessDriver(driver)))
    throw WindowError("no display to open a window on (SDL_VIDEODRIVER=offscreen renders without one)");

  requestContext(options.flavour);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const bool offscreenDriver = driver != nullptr && isHeadlessDriver(driver);
  const glm::ivec2 size = options.size.x > 0 && options.size.y > 0 ? options.size
                          : offscreenDriver                        ? referenceSize
                                                                   : desktopFit();
  window->window_ =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
  if (window->window_ == nullptr) throw sdlError("cannot open a window");
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (window->context_ == nullptr)
    throw sdlError(options.flavour == GlFlavour::Core33 ? "cannot create an OpenGL 3.3 core context"
                                                        : "cannot create an OpenGL ES 3.0 context");
  keepLoadedLibraries();
  // Vsync is a wish: some drivers refuse it, and the frame loop clamps its time step anyway.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  return window;
}

SdlWindow::~SdlWindow() {
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 SdlWindow::drawableSize() const {
  glm::ivec2 size;
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

glm::ivec2 SdlWindow::windowSize() const {
  glm::ivec2 size;
  SDL_GetWindowSize(window_, &size.x, &size.y);
  return size;
}

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

void SdlWindow::setFullscreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

bool displayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
  // A desktop without either display variable has no display, and probing would let the
  // display libraries print their own complaints.
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr)
    return false;
#endif
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool real = driver != nullptr && !isHeadlessDriver(driver);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

}  // namespace topple::render
