#pragma once

#include <array>
#include <optional>

#include "platform/render/gl_flavour.h"
#include "platform/render/gl_name.h"
#include "platform/render/render_pass.h"

namespace topple::render {

// The GPU's time for each pass of a frame, from timer queries (core in GL 3.3; in GLES and WebGL2
// only with the disjoint timer query extension). Results are read a few frames late, once the
// GPU has them, so that asking never stalls the frame.
class GlPassTimer {
 public:
  // Made with the context current; finds whether the context has timer queries.
  explicit GlPassTimer(GlFlavour flavour);

  bool available() const { return available_; }
  // Timing is off until asked for: in play nobody reads the figures, and the queries are a dozen
  // GL calls a frame (in a browser, calls out of the module) and work for the driver.
  void setEnabled(bool enabled) { enabled_ = enabled && available_; }
  // Collects the earlier frames' results that are ready, then starts this frame's queries.
  void beginFrame();
  // Times what the GPU does for `pass` until end(); one pass at a time.
  void begin(RenderPass pass);
  void end();
  // Milliseconds per pass of the latest frame whose results came back (0 for a pass that drew
  // nothing); none yet, or never without timer queries.
  const std::optional<PerPass<double>>& lastFrame() const { return lastFrame_; }

 private:
  struct FrameQueries {
    PerPass<QueryName> queries;
    PerPass<bool> used{};
    bool waiting = false;
  };
  static constexpr std::size_t framesInFlight = 4;

  void collect(FrameQueries& frame);

  bool available_ = false;
  bool enabled_ = false;
  bool disjointReported_ = false;  // GLES: a disjoint event (a clock change) spoils the results
  std::array<FrameQueries, framesInFlight> frames_;
  std::size_t current_ = 0;
  std::optional<PerPass<double>> lastFrame_;
};

}  // namespace topple::render
