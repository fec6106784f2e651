#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

#include "app/game_session.h"
#include "platform/save/date_time.h"

namespace topple::input {
class InputRecorder;
}

namespace topple::app {

class Autoplayer;

struct HeadlessRunOptions {
  SessionOptions session;
  std::int64_t frames = 600;
  std::optional<std::filesystem::path> dumpFile;
  // The session's input source when it plays by itself: it is shown the engine once it exists.
  Autoplayer* autoplayer = nullptr;
  // With the autoplayer: the run ends once it has finished this many levels (0: runs all frames).
  int untilLevels = 0;
  // The session's input when it records (play --record): finished before the session ends, so
  // that a recording that could not be written fails the run.
  input::InputRecorder* recorder = nullptr;
  // Each frame's time step by frame number (a replay's recorded steps); none: the virtual clock.
  std::function<float(std::int64_t frame)> frameTime{};
  // The local time at the first frame (run --now), so that a run's waits do not depend on when
  // it is launched; none: the device's clock at the launch.
  std::optional<save::DateTime> startTime{};
};

// Runs the real frame loop on the real content on a virtual 60 fps clock (or the given time
// steps), up to the given frames or the autoplayer's levels, then the quit moment; writes the
// final scene to the dump file when asked. Returns the process exit code.
int runHeadless(HeadlessRunOptions options, std::ostream& out, std::ostream& err);

// The time step of the run's frame.
float frameTimeOf(const HeadlessRunOptions& options, std::int64_t frame);
// Writes the open scene as JSON (topple run --dump); false, said on `err`, when it cannot.
bool writeDump(Engine& engine, const std::filesystem::path& file, std::ostream& err);
// Local time for a run on scripted frame times: it starts at `start` (the device's clock at the
// launch when none is given) and advances with the seconds played, so the waits measured from
// saved dates, and so the run, depend only on the run's arguments and the saves. The device's
// clock is back once it goes.
class FrameLocalClock {
 public:
  FrameLocalClock(const double& playedSeconds, std::optional<save::DateTime> start);
  ~FrameLocalClock();
  FrameLocalClock(const FrameLocalClock&) = delete;
  FrameLocalClock& operator=(const FrameLocalClock&) = delete;
};
// Runs `run`, turning what stops a session (bad content or settings, no window, a file that
// cannot be written) into its one-line message on `err` and exit code 1.
int reportingFailures(const std::function<int()>& run, std::ostream& err);

}  // namespace topple::app
