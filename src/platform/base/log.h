#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace topple::log {

enum class Level { Info, Warning, Error };

// Where log lines go. The default writes to stderr; tests install their own to read what was said.
using Sink = std::function<void(Level, std::string_view)>;

void write(Level level, std::string_view message);
inline void info(std::string_view message) { write(Level::Info, message); }
inline void warning(std::string_view message) { write(Level::Warning, message); }
inline void error(std::string_view message) { write(Level::Error, message); }

// Replaces the sink and returns the previous one, so a caller can put it back.
Sink setSink(Sink sink);

}  // namespace topple::log
