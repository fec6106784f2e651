/*
 * Adds up the cost of frames until the time between them reaches a second, then gives the averages
 * and starts again from zero; statsLine turns such figures into one line of text.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <cstdio>

namespace topple::app {
namespace {

std::string fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

std::string statsLine(const FrameFigures& figures) {
  std::string line = "stats fps=" + fixed(figures.fps, 1) + " frame_ms=" + fixed(figures.frameMs, 2) +
                     " draw_calls=" + std::to_string(figures.drawCalls);
  if (!figures.gpuTimed) return line + " gpu_ms=unavailable (no timer queries)";
  if (!figures.gpuMs) return line + " gpu_ms=pending";
  double total = 0.0;
  for (double ms : *figures.gpuMs) total += ms;
  line += " gpu_ms=" + fixed(total, 2);
  for (std::size_t pass = 0; pass < render::renderPassCount; ++pass)
    line += std::string(" ") + render::renderPassNames[pass] + "=" + fixed((*figures.gpuMs)[pass], 2);
  return line;
}

std::optional<FrameFigures> FrameStats::add(double sinceLast, double seconds, int drawCalls,
                                            const std::optional<render::PerPass<double>>& gpuMs) {
  ++frames_;
  elapsed_ += sinceLast;
  working_ += seconds;
  drawCalls_ = std::max(drawCalls_, drawCalls);
  // Timings may be absent for a frame, so they have their own count. If 20 of 60 frames bring 40
  // ms in total for a pass, its mean is 2 ms.
  if (gpuMs) {
    ++gpuFrames_;
    for (std::size_t pass = 0; pass < render::renderPassCount; ++pass) gpuMs_[pass] += (*gpuMs)[pass];
  }
  if (elapsed_ < 1.0) return std::nullopt;
  // For 50 frames over 1.0 s with 0.4 s of work, this gives 50 fps and 8 ms a frame.
  FrameFigures figures{frames_ / elapsed_, 1000.0 * working_ / frames_, drawCalls_, gpuTimed_, std::nullopt};
  if (gpuFrames_ > 0) {
    figures.gpuMs.emplace();
    for (std::size_t pass = 0; pass < render::renderPassCount; ++pass)
      (*figures.gpuMs)[pass] = gpuMs_[pass] / gpuFrames_;
  }
  *this = FrameStats(gpuTimed_);
  return figures;
}

}  // namespace topple::app
