#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>

#include "app/game_session.h"

namespace topple::app {

struct HeadlessRunOptions {
  SessionOptions session;
  std::int64_t frames = 600;
  std::optional<std::filesystem::path> dumpFile;
};

// Runs the real frame loop on the real content on a virtual 60 fps clock, then the quit moment;
// writes the final scene to the dump file when asked. Returns the process exit code.
int runHeadless(HeadlessRunOptions options, std::ostream& out, std::ostream& err);

}  // namespace topple::app
