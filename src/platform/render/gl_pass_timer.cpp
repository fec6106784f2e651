#include "platform/render/gl_pass_timer.h"

#include <cstring>

namespace topple::render {
namespace {

// Not in the core header: the GLES extension's names for what GL 3.3 has in its core.
constexpr GLenum timeElapsed = 0x88BF;  // GL_TIME_ELAPSED, GL_TIME_ELAPSED_EXT
constexpr GLenum gpuDisjoint = 0x8FBB;  // GL_GPU_DISJOINT_EXT

#ifdef __EMSCRIPTEN__
// The web build's GL layer makes timer queries through the WebGL1 extension's calls, which a
// WebGL2 context's extension lacks: the first query stopped the page. The browser is not timed.
bool hasTimerQueries(GlFlavour) { return false; }
#else
bool hasExtension(const char* wanted) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (name != nullptr && std::strcmp(name, wanted) == 0) return true;
  }
  return false;
}

bool hasTimerQueries(GlFlavour flavour) {
  return flavour == GlFlavour::Core33 || hasExtension("GL_EXT_disjoint_timer_query");
}
#endif

}  // namespace

GlPassTimer::GlPassTimer(GlFlavour flavour)
    : available_(hasTimerQueries(flavour)), disjointReported_(flavour != GlFlavour::Core33) {
  if (available_)
    for (FrameQueries& frame : frames_)
      for (QueryName& query : frame.queries) query = QueryName::create();
}

void GlPassTimer::beginFrame() {
  if (!enabled_) return;
  // Oldest first, so the latest figures are those of the newest frame that came back.
  for (std::size_t i = 1; i <= framesInFlight; ++i) collect(frames_[(current_ + i) % framesInFlight]);
  current_ = (current_ + 1) % framesInFlight;
  FrameQueries& frame = frames_[current_];
  // A frame whose results never came within the ring is dropped rather than waited for.
  frame.waiting = true;
  frame.used.fill(false);
}

void GlPassTimer::collect(FrameQueries& frame) {
  if (!frame.waiting) return;
  for (std::size_t pass = 0; pass < renderPassCount; ++pass) {
    if (!frame.used[pass]) continue;
    GLuint ready = 0;
    glGetQueryObjectuiv(frame.queries[pass].id(), GL_QUERY_RESULT_AVAILABLE, &ready);
    if (ready == 0) return;
  }
  frame.waiting = false;
  if (disjointReported_) {
    GLint disjoint = 0;
    glGetIntegerv(gpuDisjoint, &disjoint);
    if (disjoint != 0) return;
  }
  PerPass<double> milliseconds{};
  for (std::size_t pass = 0; pass < renderPassCount; ++pass) {
    if (!frame.used[pass]) continue;
    GLuint nanoseconds = 0;
    glGetQueryObjectuiv(frame.queries[pass].id(), GL_QUERY_RESULT, &nanoseconds);
    milliseconds[pass] = nanoseconds / 1e6;
  }
  lastFrame_ = milliseconds;
}

void GlPassTimer::begin(RenderPass pass) {
  if (!enabled_) return;
  FrameQueries& frame = frames_[current_];
  frame.used[static_cast<std::size_t>(pass)] = true;
  glBeginQuery(timeElapsed, frame.queries[static_cast<std::size_t>(pass)].id());
}

void GlPassTimer::end() {
  if (enabled_) glEndQuery(timeElapsed);
}

}  // namespace topple::render
