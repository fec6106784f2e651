#pragma once

#include <optional>
#include <string>

#include "platform/render/render_pass.h"

namespace topple::app {

// What a second of drawn frames cost, for `topple play --stats`.
struct FrameFigures {
  double fps = 0.0;
  double frameMs = 0.0;   // mean wall time of a frame, everything counted
  int drawCalls = 0;      // the most any frame of the second issued
  bool gpuTimed = false;  // whether the context has timer queries at all
  // Mean GPU milliseconds per pass over the frames whose timings came back; none came yet.
  std::optional<render::PerPass<double>> gpuMs;
};

// One line: "stats fps=… frame_ms=… draw_calls=… gpu_ms=… shadow=… sky=… …" with the total and
// each pass; "gpu_ms=unavailable (no timer queries)" where the context cannot time the GPU, and
// "gpu_ms=pending" before its first timings come back.
std::string statsLine(const FrameFigures& figures);

// Gathers frames and gives their figures once a second of them has passed.
class FrameStats {
 public:
  explicit FrameStats(bool gpuTimed) : gpuTimed_(gpuTimed) {}

  // A frame that started `sinceLast` seconds after the one before and took `seconds` itself, its
  // draw calls and the GPU's latest timings (if any).
  std::optional<FrameFigures> add(double sinceLast, double seconds, int drawCalls,
                                  const std::optional<render::PerPass<double>>& gpuMs);

 private:
  bool gpuTimed_;
  int frames_ = 0;
  double elapsed_ = 0.0;
  double working_ = 0.0;
  int drawCalls_ = 0;
  int gpuFrames_ = 0;
  render::PerPass<double> gpuMs_{};
};

}  // namespace topple::app
