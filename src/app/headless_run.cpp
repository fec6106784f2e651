/*
 * Plays a session without a window: runHeadless steps the engine until the frame limit or the
 * autoplayer's level goal, quits, and optionally dumps the scene. The seconds it adds up also
 * drive the local clock.
 */
#include "app/headless_run.h"

#include <stdexcept>

#include "app/autoplayer.h"
#include "platform/engine/content_error.h"
#include "platform/engine/output_file.h"
#include "platform/engine/scene_dump.h"
#include "platform/input/input_recorder.h"
#include "platform/save/date_time.h"

namespace topple::app {

bool writeDump(Engine& engine, const std::filesystem::path& file, std::ostream& err) {
  const auto problem = writeWholeFile(file, dumpScene(engine).dump(2) + '\n');
  if (!problem) return true;
  err << "topple: cannot write the dump to " << file.string() << ": " << *problem << "\n";
  return false;
}

float frameTimeOf(const HeadlessRunOptions& options, std::int64_t frame) {
  return options.frameTime ? options.frameTime(frame) : GameSession::frameTime;
}

// The launch time is copied, but playedSeconds is read through its reference at each call, so that
// variable must outlive this object. After 90 played seconds the clock shows launch plus 90 s.
FrameLocalClock::FrameLocalClock(const double& playedSeconds, std::optional<save::DateTime> start) {
  const save::DateTime launch = start.value_or(save::localNow());
  save::setLocalClock([launch, &playedSeconds] {
    return launch + std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::duration<double>(playedSeconds));
  });
}

FrameLocalClock::~FrameLocalClock() { save::setLocalClock({}); }

// A ContentError prints its own text without the "topple: " prefix. Exceptions that match neither
// handler pass through to the caller.
int reportingFailures(const std::function<int()>& run, std::ostream& err) {
  try {
    return run();
  } catch (const ContentError& e) {
    err << e.what() << "\n";
    return 1;
  } catch (const std::runtime_error& e) {
    err << "topple: " << e.what() << "\n";
    return 1;
  }
}

namespace {

bool levelsDone(const HeadlessRunOptions& options) {
  return options.autoplayer && options.untilLevels > 0 && options.autoplayer->finishedLevels() >= options.untilLevels;
}

}  // namespace

int runHeadless(HeadlessRunOptions options, std::ostream& out, std::ostream& err) {
  return reportingFailures(
      [&] {
        double seconds = 0.0;
        // Set before the session is built, so that opening the first scene already sees the run's
        // local time.
        const FrameLocalClock clock(seconds, options.startTime);
        GameSession session(std::move(options.session));
        if (options.autoplayer) options.autoplayer->watch(session.engine());
        std::int64_t frame = 0;
        while (frame < options.frames && !levelsDone(options)) {
          // Frame numbers passed to frameTimeOf start at 1, and after the loop `frame` equals the
          // number of frames run.
          const float step = frameTimeOf(options, ++frame);
          session.engine().runFrame(step);
          seconds += step;
        }
        // If quitting throws, the dump is not written and the run returns 1.
        session.quit();
        if (options.recorder) options.recorder->finish();
        out << "ran " << frame << " frames (" << seconds << " s) headless, stage "
            << session.engine().activeSceneIndex() << "\n";
        return options.dumpFile && !writeDump(session.engine(), *options.dumpFile, err) ? 1 : 0;
      },
      err);
}

}  // namespace topple::app
