// A recorded session replayed: the bytes are turned into frames of fingers, cancels and time
// steps as a window could give them; the recorder writes them as a script, and the script read
// back must give every frame the same fingers, cancels and time step.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/input/input_recorder.h"
#include "platform/input/scripted_input.h"
#include "platform/render/virtual_screen.h"

using namespace topple;

namespace {

struct RecordedFrame {
  input::FrameInput input;
  float step = 0.0f;
};

// Any float folded onto [0, size): raw bits reach the values a text round trip finds hardest.
float onScreen(float value, float size) { return std::isfinite(value) ? std::fmod(std::fabs(value), size) : 0.0f; }

float timeStep(FuzzedDataProvider& bytes, float previous) {
  if (bytes.ConsumeBool()) return previous;  // runs of equal steps, as a steady frame rate gives
  const float seconds = std::fabs(bytes.ConsumeFloatingPoint<float>());
  return std::isfinite(seconds) ? seconds : 0.0f;
}

std::vector<RecordedFrame> framesFrom(FuzzedDataProvider& bytes) {
  std::vector<RecordedFrame> frames;
  std::vector<input::FingerInput> held;
  float step = 1.0f / 60.0f;
  while (bytes.remaining_bytes() > 0 && frames.size() < 2000) {
    RecordedFrame frame;
    frame.input.touchesCanceled = bytes.ConsumeIntegralInRange(0, 15) == 0;
    if (!frame.input.touchesCanceled) {
      // Mostly the same fingers held still, so runs form; sometimes new ones, moved or lifted.
      if (!bytes.ConsumeBool()) {
        held.clear();
        for (int n = bytes.ConsumeIntegralInRange(0, 3); n > 0; --n)
          held.push_back({bytes.ConsumeIntegralInRange(0, 4),
                          {onScreen(bytes.ConsumeFloatingPoint<float>(), render::virtualScreenWidth),
                           onScreen(bytes.ConsumeFloatingPoint<float>(), render::virtualScreenHeight)}});
      }
      frame.input.fingers = held;
    } else {
      held.clear();
    }
    step = timeStep(bytes, step);
    frame.step = step;
    frames.push_back(std::move(frame));
  }
  return frames;
}

// What the Input system reads of a frame: each finger once (the first listing), in finger order.
std::vector<std::pair<int, glm::vec2>> fingersOf(const input::FrameInput& input) {
  std::vector<std::pair<int, glm::vec2>> fingers;
  if (input.touchesCanceled) return fingers;
  for (const input::FingerInput& f : input.fingers)
    if (std::none_of(fingers.begin(), fingers.end(), [&](const auto& seen) { return seen.first == f.fingerId; }))
      fingers.emplace_back(f.fingerId, f.position);
  std::sort(fingers.begin(), fingers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return fingers;
}

class FramesSource final : public input::InputSource {
 public:
  explicit FramesSource(const std::vector<RecordedFrame>& frames) : frames_(frames) {}
  input::FrameInput next(std::int64_t frame) override { return frames_[static_cast<std::size_t>(frame - 1)].input; }

 private:
  const std::vector<RecordedFrame>& frames_;
};

std::string record(const std::vector<RecordedFrame>& frames) {
  std::ostringstream script;
  std::int64_t frame = 0;
  input::InputRecorder recorder(std::make_unique<FramesSource>(frames), script,
                                [&] { return frames[static_cast<std::size_t>(frame - 1)].step; }, {"# fuzzed session"});
  for (frame = 1; frame <= static_cast<std::int64_t>(frames.size()); ++frame) recorder.next(frame);
  recorder.finish();
  return script.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider bytes(data, size);
  const std::vector<RecordedFrame> frames = framesFrom(bytes);
  // A refused recording aborts.
  input::ScriptedInput replay = input::ScriptedInput::fromText(record(frames), "recording");
  for (std::int64_t frame = 1; frame <= static_cast<std::int64_t>(frames.size()); ++frame) {
    const RecordedFrame& recorded = frames[static_cast<std::size_t>(frame - 1)];
    const input::FrameInput replayed = replay.next(frame);
    if (replayed.touchesCanceled != recorded.input.touchesCanceled) std::abort();
    if (fingersOf(replayed) != fingersOf(recorded.input)) std::abort();
    if (replay.timeStep(frame) != recorded.step) std::abort();
  }
  return 0;
}
