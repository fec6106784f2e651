#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace topple {

// A file the program writes (a dump, a picture, a recording), created or emptied, and only ever
// a regular file: opened without blocking, so a FIFO never waits for a reader, and refused when
// it is no regular file (a FIFO, a device such as /dev/full, a folder). The first failure, of
// opening, writing or closing, is kept and every later write is dropped.
class OutputFile {
 public:
  explicit OutputFile(const std::filesystem::path& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(std::string_view bytes);
  // Writes what is buffered and closes the file; the first failure there or before, e.g.
  // "not a regular file (a device)" or "No space left on device".
  std::optional<std::string> close();
  const std::optional<std::string>& problem() const { return problem_; }

 private:
  void flush();
  void fail(std::string problem);

  int fd_ = -1;
  std::string buffer_;
  std::optional<std::string> problem_;
};

// Writes `bytes` as the whole file; the failure, if any, as OutputFile::close gives it.
std::optional<std::string> writeWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace topple
