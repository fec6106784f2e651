/*
 * Turns each frame the source gives into run-length script lines. A frame's time step and finger
 * positions either extend the open runs in `step_` and `fingers_` or end them, and a run is
 * written only when it ends, so lines come out in order of ending rather than of beginning.
 * `finish` writes the runs still open and is where a failed write is reported; the destructor
 * writes them without a report.
 */
#include "platform/input/input_recorder.h"

#include <array>
#include <charconv>
#include <stdexcept>

#include "platform/base/std_compat.h"

namespace topple::input {
namespace {

// The shortest text that reads back as the same float, so a replay sees the same numbers.
std::string exact(float value) {
  // The text has no terminating null; its end is the pointer in the result.
  std::array<char, 32> buffer{};
  const auto result = compat::toChars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

std::string frames(std::int64_t first, std::int64_t last) {
  return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

}  // namespace

InputRecorder::InputRecorder(std::unique_ptr<InputSource> source, const std::filesystem::path& file,
                             std::function<float()> frameTime, const std::vector<std::string>& opening)
    : source_(std::move(source)), path_(file), frameTime_(std::move(frameTime)) {
  file_.emplace(file);
  if (file_->problem()) throw writeError();
  writeOpening(opening);
}

InputRecorder::InputRecorder(std::unique_ptr<InputSource> source, std::ostream& out, std::function<float()> frameTime,
                             const std::vector<std::string>& opening)
    : source_(std::move(source)), stream_(&out), frameTime_(std::move(frameTime)) {
  writeOpening(opening);
}

InputRecorder::~InputRecorder() {
  if (!finished_) writePending();
}

// Call it only after a failure: without a stream it dereferences the file's problem.
std::runtime_error InputRecorder::writeError() const {
  if (stream_) return std::runtime_error("cannot write the recording: its stream failed");
  return std::runtime_error("cannot write the recording to " + path_.string() + ": " + *file_->problem());
}

void InputRecorder::writeOpening(const std::vector<std::string>& opening) {
  for (const std::string& line : opening) write(line + '\n');
}

void InputRecorder::write(const std::string& text) {
  if (stream_) *stream_ << text;
  else file_->write(text);
}

FrameInput InputRecorder::next(std::int64_t frame) {
  FrameInput input = source_->next(frame);
  recordStep(frame, frameTime_());
  recordFingers(frame, input);
  return input;
}

// Steps of 0.5, 0.5 and 0.25 at frames 1 to 3 write "1-2 step 0.5" at frame 3 and leave 3-3 open.
// A gap in the frame numbers also ends the run.
void InputRecorder::recordStep(std::int64_t frame, float seconds) {
  if (step_ && step_->last == frame - 1 && step_->value == seconds) {
    step_->last = frame;
    return;
  }
  if (step_) writeStep(*step_);
  step_ = Run<float>{frame, frame, seconds};
}

void InputRecorder::recordFingers(std::int64_t frame, const FrameInput& input) {
  std::map<int, Run<glm::vec2>> down;
  // `down` stays empty here, so every open run ends before this frame; a script may not have a
  // finger down where it cancels.
  if (input.touchesCanceled) {
    write(std::to_string(frame) + " cancel\n");
  } else {
    for (const FingerInput& f : input.fingers) {
      if (down.contains(f.fingerId)) continue;  // listed twice: the second is ignored, as in play
      auto held = fingers_.find(f.fingerId);
      // Only the position is compared, so this relies on one call per frame in order.
      if (held != fingers_.end() && held->second.value == f.position) {
        down[f.fingerId] = {held->second.first, frame, f.position};
        // What is left in `fingers_` after the loop is exactly what ended.
        fingers_.erase(held);
      } else {
        down[f.fingerId] = {frame, frame, f.position};
      }
    }
  }
  // What did not go on ends here: lifted, moved (a new line from this frame) or canceled.
  for (const auto& [finger, run] : fingers_) writeFinger(finger, run);
  fingers_ = std::move(down);
}

void InputRecorder::writeFinger(int finger, const Run<glm::vec2>& run) {
  write(frames(run.first, run.last) + ' ' + std::to_string(finger) + ' ' + exact(run.value.x) + ' ' +
        exact(run.value.y) + '\n');
}

void InputRecorder::writeStep(const Run<float>& run) {
  write(frames(run.first, run.last) + " step " + exact(run.value) + '\n');
}

void InputRecorder::writePending() {
  if (step_) writeStep(*step_);
  step_.reset();
  for (const auto& [finger, run] : fingers_) writeFinger(finger, run);
  fingers_.clear();
}

void InputRecorder::finish() {
  // Set first, so the destructor does not write again when this throws.
  finished_ = true;
  writePending();
  // A stream keeps its failed state, so an earlier failed write shows here too.
  if (stream_ ? !stream_->flush() : file_->close().has_value()) throw writeError();
}

}  // namespace topple::input
