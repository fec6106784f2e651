/*
 * Hands each log line to one sink shared by the whole program, which can be swapped while it runs.
 */
#include "platform/base/log.h"

#include <cstdio>

namespace topple::log {
namespace {

const char* prefix(Level level) {
  switch (level) {
    case Level::Info:
      return "";
    case Level::Warning:
      return "warning: ";
    case Level::Error:
      return "error: ";
  }
  return "";
}

void writeToStderr(Level level, std::string_view message) {
  // The precision bounds the text, since a string_view need not end in a null.
  std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(message.size()), message.data());
}

Sink& currentSink() {
  static Sink sink = writeToStderr;
  return sink;
}

}  // namespace

void write(Level level, std::string_view message) { currentSink()(level, message); }

Sink setSink(Sink sink) {
  Sink previous = std::move(currentSink());
  // An empty sink restores stderr, because calling an empty std::function throws.
  currentSink() = sink ? std::move(sink) : Sink(writeToStderr);
  return previous;
}

}  // namespace topple::log
