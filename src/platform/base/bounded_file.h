#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace topple {

// Far above any real content, save or input-script file (the largest is well under 1 MiB); a
// longer one is damage or a mistake, and reading it whole would only eat memory.
inline constexpr std::size_t maxReadableFileBytes = 16 * 1024 * 1024;

// What is at a path that a reader wants whole.
struct FileRead {
  enum class Outcome {
    Read,        // `bytes` holds the file
    Missing,     // nothing at the path
    Refused,     // not a regular file, or longer than maxReadableFileBytes: its contents are wrong
    Unreadable,  // the system would not open or read it (permission, I/O): says nothing of its contents
  };
  Outcome outcome = Outcome::Missing;
  std::string bytes;
  // Why it was refused or could not be read, e.g. "not a regular file (a FIFO)".
  std::string problem;
};

// Reads a regular file whole, with the size bound. Never blocks on a FIFO or a device and never
// throws for what the path names (too long a segment, a folder, a dangling link).
FileRead readBoundedFile(const std::filesystem::path& path);

// What kind of file a stat mode is, for messages: "a folder", "a FIFO", "a device", "a socket".
std::string fileKindOf(unsigned mode);

}  // namespace topple
