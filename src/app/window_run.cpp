/*
 * Runs a game session in an SDL window: the constructor joins window, GL backend, input and
 * session, and each frame then fits the layout to the window, runs the engine and swaps the
 * picture in. Two loops here drive it, play by a clock and runInWindow by fixed steps, while
 * runTurn lets an outside loop do so. Whether windowInput_ is set decides who reads SDL's events:
 * the session's own input, or answerWindow when touches come from elsewhere. finish comes after
 * the last frame and before any dump of the state.
 */
#include "app/window_run.h"

#include <SDL.h>

#include <chrono>

#include "app/autoplayer.h"
#include "app/frame_stats.h"
#include "core/settings.h"
#include "platform/ads/ad_overlay.h"
#include "platform/draw2d/screen_layers.h"
#include "platform/input/input_recorder.h"
#include "platform/input/sdl_input.h"
#include "platform/render/gl_backend.h"
#include "platform/render/image_file.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_system.h"

namespace topple::app {
namespace {

// While paused, the loop waits for the window's events this long at a time.
constexpr int pausedWaitMs = 100;

render::RenderQuality savedQuality(const std::filesystem::path& dataFolder) {
  return loadSettings(dataFolder).quality == 0 ? render::RenderQuality::Low : render::RenderQuality::High;
}

}  // namespace

// The order matters: the backend needs the open window, the data folder is read before the session
// options are moved away, and the last two calls reach the engine through session_.
WindowRun::WindowRun(WindowRunOptions options)
    : window_(render::SdlWindow::open(options.window)),
      backend_(std::make_unique<render::GlBackend>(window_->flavour())),
      stats_(options.stats) {
  // value_or evaluates its argument first, so the settings are loaded even when a quality was
  // given.
  backend_->setQuality(options.quality.value_or(savedQuality(options.session.dataDir)));
  backend_->timePasses(stats_ != nullptr);
  SessionOptions& session = options.session;
  if (!session.input) session.input = windowInput();
  if (options.recording) {
    std::vector<std::string> opening{"# topple play --record: the session's touches and each frame's time step"};
    if (session.advertsOnScreen) opening.emplace_back("adverts on-screen");
    // Wraps whichever input was chosen. The callback reads step_ when the recorder asks, so
    // runGameFrame must set it before the engine's frame.
    auto recorder = std::make_unique<input::InputRecorder>(
        std::move(session.input), *options.recording, [this] { return step_; }, opening);
    // A plain pointer kept for finish; the recorder itself goes to the session, so it lives only
    // as long as session_.
    recorder_ = recorder.get();
    session.input = std::move(recorder);
  }
  session_ = std::make_unique<GameSession>(std::move(session));
  showOverAll();
  followWindowShape();
}

// Defined here, where GlBackend is a complete type, as its unique_ptr requires. Members are
// destroyed in reverse order, so the session goes before the backend and window that its drawing
// points to.
WindowRun::~WindowRun() = default;

// The callbacks hold this and call engine(), so they may only fire once the constructor has made
// the session. Only they set paused_, so a run with scripted touches is never paused.
std::unique_ptr<input::InputSource> WindowRun::windowInput() {
  input::AppMoments moments{[this](bool paused) {
                              paused_ = paused;
                              engine().appPause(paused);
                            },
                            [this](bool focused) { engine().appFocus(focused); }, [this] { quitRequested_ = true; }};
  auto source =
      std::make_unique<input::SdlInput>([window = window_.get()] { return window->windowSize(); }, std::move(moments));
  windowInput_ = source.get();
  return source;
}

void WindowRun::showOverAll() {
  auto* drawing = engine().system<render::RenderSystem>();
  // The size is asked for through a callback rather than stored, so a resized window is followed.
  drawing->setBackend(backend_.get(), [window = window_.get()] { return window->drawableSize(); });
  // A session may have no overlay, and then no layer is added.
  if (auto* overlay = engine().system<ads::AdOverlay>())
    engine().system<ui::ScreenLayers>()->addLayer([overlay](ui::UiPainter& painter) { overlay->paint(painter); });
}

int WindowRun::lastDrawCalls() const { return backend_->lastDrawCalls(); }

void WindowRun::runFrame(float step) {
  runGameFrame(step);
  window_->swap();
}

render::TextureData WindowRun::runCapturedFrame(float step) {
  runGameFrame(step);
  // Read before the swap, since the back buffer's contents are undefined after it.
  render::TextureData picture = backend_->readPixels();
  window_->swap();
  return picture;
}

void WindowRun::runGameFrame(float step) {
  // With the window's own input in use, polling here would take events away from it.
  if (windowInput_ == nullptr) answerWindow();
  followWindowShape();
  step_ = step;
  engine().runFrame(step);
}

// The frame is laid out on, and drawn into, the shape the window has now.
void WindowRun::followWindowShape() {
  const glm::ivec2 pixels = window_->drawableSize();
  // Insets come in window units but the layout wants pixels: a 360x800 window drawn at 1080x2400
  // has 3 pixels per unit, so a top inset of 40 becomes 120. The floor of 1 avoids dividing by
  // zero when the window has no size.
  const glm::vec2 pixelsPerUnit = glm::vec2(pixels) / glm::vec2(glm::max(window_->windowSize(), glm::ivec2(1)));
  const render::ScreenInsets inPixels{insets_.top * pixelsPerUnit.y, insets_.right * pixelsPerUnit.x,
                                      insets_.bottom * pixelsPerUnit.y, insets_.left * pixelsPerUnit.x};
  engine().ensureSystem<render::ScreenSystem>().setScreen(render::screenForWindow(pixels, inPixels));
}

// Empties the queue each frame and drops everything but the quit.
void WindowRun::answerWindow() {
  SDL_Event event;
  while (SDL_PollEvent(&event) == 1)
    if (event.type == SDL_QUIT) quitRequested_ = true;
}

bool WindowRun::runTurn(float step) {
  if (paused_ && windowInput_ != nullptr) {
    // Events must still be read while paused, as the one that resumes the app arrives among them.
    // The wait is 0 because the caller's loop does the pacing.
    windowInput_->waitForEvents(0);
    return false;
  }
  runFrame(step);
  return true;
}

double WindowRun::monotonicSeconds() {
  // The clock's starting point is arbitrary, so only differences between two readings mean
  // anything.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void WindowRun::play(std::optional<std::int64_t> frameLimit, const Clock& clock) {
  FrameStats stats(backend_->gpuTimesAvailable());
  double last = clock();
  for (std::int64_t frames = 0; !quitRequested_ && (!frameLimit || frames < *frameLimit);) {
    if (paused_ && windowInput_ != nullptr) {
      windowInput_->waitForEvents(pausedWaitMs);
      // The time away is not play time.
      last = clock();
      continue;
    }
    const double now = clock();
    runFrame(static_cast<float>(now - last));
    // The first figure is the whole interval since the last frame, the second only the time spent
    // in this one. A line is written only when add returns figures.
    if (stats_ != nullptr)
      if (const auto figures = stats.add(now - last, clock() - now, lastDrawCalls(), backend_->gpuTimes()))
        *stats_ << statsLine(*figures) << std::endl;
    last = now;
    ++frames;
  }
}

void WindowRun::finish() {
  if (finished_) return;
  // Set before the work, so a second call does nothing, even if the first one threw.
  finished_ = true;
  session_->quit();
  if (recorder_ != nullptr) recorder_->finish();
}

int playInWindow(WindowRunOptions options, std::optional<std::int64_t> frameLimit,
                 std::optional<std::filesystem::path> dumpFile, std::ostream& out, std::ostream& err) {
  return reportingFailures(
      [&] {
        WindowRun run(std::move(options));
        run.play(frameLimit);
        run.finish();
        // The frames under an advert ran too, though the game's clocks missed them.
        const Time& time = run.engine().time();
        out << "played " << time.frameCount << " frames (" << time.unscaledTime + time.suspendedTime << " s), stage "
            << run.engine().activeSceneIndex() << "\n";
        return dumpFile && !writeDump(run.engine(), *dumpFile, err) ? 1 : 0;
      },
      err);
}

int runInWindow(HeadlessRunOptions frames, render::WindowOptions window,
                std::optional<std::filesystem::path> screenshot, std::ostream& out, std::ostream& err) {
  return reportingFailures(
      [&] {
        double seconds = 0.0;
        // Holds seconds by reference and the loop adds to it after each frame, so a frame sees the
        // time at its start.
        const FrameLocalClock clock(seconds, frames.startTime);
        WindowRun run({std::move(frames.session), window, std::nullopt});
        if (frames.autoplayer) frames.autoplayer->watch(run.engine());
        render::TextureData picture;
        std::int64_t frame = 1;
        // frame is the number of the frame about to run, hence the "frame - 1" reported below:
        // after 3 of 3 frames it stands at 4.
        for (; frame <= frames.frames && !run.quitRequested(); ++frame) {
          const float step = frameTimeOf(frames, frame);
          if (frame == frames.frames && screenshot) picture = run.runCapturedFrame(step);
          else run.runFrame(step);
          seconds += step;
        }
        run.finish();
        out << "ran " << frame - 1 << " frames (" << seconds << " s) in a window, stage "
            << run.engine().activeSceneIndex() << "\n";
        if (screenshot) {
          // Only the last planned frame is captured, so an early close leaves this empty; the run
          // then ends with 1 and no dump is written.
          if (picture.pixels.empty()) {
            err << "topple: the window was closed before the last frame; no screenshot\n";
            return 1;
          }
          render::writePng(picture, *screenshot);
        }
        return frames.dumpFile && !writeDump(run.engine(), *frames.dumpFile, err) ? 1 : 0;
      },
      err);
}

}  // namespace topple::app
