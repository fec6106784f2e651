#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "app/game_session.h"
#include "app/headless_run.h"
#include "platform/render/render_quality.h"
#include "platform/render/sdl_window.h"
#include "platform/render/texture_data.h"
#include "platform/render/virtual_screen.h"

namespace topple::input {
class InputRecorder;
class SdlInput;
}  // namespace topple::input

namespace topple::render {
class GlBackend;
}

namespace topple::app {

struct WindowRunOptions {
  // Touches from session.input (a script or the autoplayer); none: the window's own mouse and
  // fingers, whose events also give the app moments.
  SessionOptions session;
  render::WindowOptions window;
  // Where to record the session's input (docs/input-script.md).
  std::optional<std::filesystem::path> recording;
  // How much pixel work the frames take (the shadow map's size); none: as the player's settings
  // in the data folder say (settings.kvs, key quality: 1 high, 0 low).
  std::optional<render::RenderQuality> quality = std::nullopt;
  // `play --stats`: a line of the frames' figures a second (statsLine) goes here.
  std::ostream* stats = nullptr;
};

// The game in a window: the session drawn through the GL backend into an SDL window, shown with
// each frame. The window's own input (when the session brings none) is the player's: its
// minimising or hiding pauses the app, focus loss is reported, closing it quits.
class WindowRun {
 public:
  // Throws render::WindowError when no window can be opened, and what GameSession throws.
  explicit WindowRun(WindowRunOptions options);
  ~WindowRun();
  WindowRun(const WindowRun&) = delete;

  Engine& engine() { return session_->engine(); }
  // One frame of `step` seconds: input, the game, drawing, and the picture shown.
  void runFrame(float step);
  // The same, keeping the frame's picture.
  render::TextureData runCapturedFrame(float step);
  // One turn of a loop whose clock is elsewhere (the browser's animation frames): a frame of
  // `step` seconds, or while the app is paused only the window's events. Returns whether a frame
  // ran, so the caller's clock skips the time away.
  bool runTurn(float step);
  // Seconds on some clock that never goes back.
  using Clock = std::function<double()>;
  static double monotonicSeconds();
  // Frames timed by `clock` until the window is closed, or `frameLimit` frames have run; none
  // while the app is paused (minimised, hidden), and the time away is no frame's time.
  void play(std::optional<std::int64_t> frameLimit, const Clock& clock = monotonicSeconds);
  // The edges of the window, in its own coordinates (as windowSize), that the system covers: the
  // next frames keep what the player needs clear of them. SDL gives no such edges natively.
  void setSafeAreaInsets(const render::ScreenInsets& windowInsets) { insets_ = windowInsets; }
  // Draw calls of the last drawn frame.
  int lastDrawCalls() const;
  // What draws the frames, for their figures.
  render::GlBackend& backend() { return *backend_; }
  // The window was closed or the system ends the app.
  bool quitRequested() const { return quitRequested_; }
  // The app's quit moment (the save files sync), then the recording's end. Throws
  // std::runtime_error when the recording could not be written.
  void finish();

 private:
  std::unique_ptr<input::InputSource> windowInput();
  void showOverAll();
  void runGameFrame(float step);
  void followWindowShape();
  // A run whose touches come from elsewhere still answers its window: closing it ends the run.
  void answerWindow();

  std::unique_ptr<render::SdlWindow> window_;
  std::unique_ptr<render::GlBackend> backend_;
  std::unique_ptr<GameSession> session_;
  input::SdlInput* windowInput_ = nullptr;
  input::InputRecorder* recorder_ = nullptr;
  render::ScreenInsets insets_;
  float step_ = 0.0f;  // of the frame being run, for the recording
  std::ostream* stats_ = nullptr;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool finished_ = false;
};

// `topple play` in a window: the player's touches on the monotonic clock with the adverts on the
// screen, until the window closes (or `frameLimit` frames have run); then the quit moment, the
// recording's end, and the dump when asked. Returns the process exit code.
int playInWindow(WindowRunOptions options, std::optional<std::int64_t> frameLimit,
                 std::optional<std::filesystem::path> dumpFile, std::ostream& out, std::ostream& err);

// `topple run` drawn: the run's frames on its clock in a window (offscreen needs no display), as
// headless otherwise; its last frame's picture goes to `screenshot` as a PNG when asked.
int runInWindow(HeadlessRunOptions run, render::WindowOptions window, std::optional<std::filesystem::path> screenshot,
                std::ostream& out, std::ostream& err);

}  // namespace topple::app
