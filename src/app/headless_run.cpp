#include "app/headless_run.h"

#include <fstream>
#include <stdexcept>

#include "app/autoplayer.h"
#include "platform/engine/content_error.h"
#include "platform/engine/scene_dump.h"

namespace topple::app {

namespace {
bool writeDump(Engine& engine, const std::filesystem::path& file, std::ostream& err) {
  std::ofstream out(file);
  out << dumpScene(engine).dump(2) << '\n';
  if (out) return true;
  err << "topple: cannot write the dump to " << file.string() << "\n";
  return false;
}
}  // namespace

int runHeadless(HeadlessRunOptions options, std::ostream& out, std::ostream& err) {
  try {
    GameSession session(std::move(options.session));
    if (options.autoplayer) options.autoplayer->watch(session.engine());
    double seconds = 0.0;
    for (std::int64_t frame = 1; frame <= options.frames; ++frame) {
      const float step = options.frameTime ? options.frameTime(frame) : GameSession::frameTime;
      session.engine().runFrame(step);
      seconds += step;
    }
    session.quit();
    out << "ran " << options.frames << " frames (" << seconds << " s) headless, stage "
        << session.engine().activeSceneIndex() << "\n";
    if (options.dumpFile && !writeDump(session.engine(), *options.dumpFile, err)) return 1;
    return 0;
  } catch (const ContentError& e) {
    err << e.what() << "\n";
    return 1;
  } catch (const std::runtime_error& e) {
    err << "topple: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace topple::app
