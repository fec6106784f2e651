#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/save/save_writer.h"

namespace topple::save {

// Keeps the shared save writer's thread busy until release(), so that writes handed over meanwhile
// are certain to be still waiting: its first write, of "blocker.kvs", finds a FIFO where its
// temporary file goes, and opening a FIFO to write waits for a reader. Released, that write fails
// (a FIFO cannot be flushed) and the writer reports it as a warning naming blocker.kvs.
class HeldSaveWriter {
 public:
  explicit HeldSaveWriter(const std::filesystem::path& folder) : blocker_(folder / "blocker.kvs") {
    fifo_ = blocker_;
    fifo_ += ".tmp-" + std::to_string(::getpid());
    held_ = ::mkfifo(fifo_.c_str(), 0600) == 0;
    if (held_) SaveWriter::shared().write(blocker_, "held");
  }
  HeldSaveWriter(const HeldSaveWriter&) = delete;
  HeldSaveWriter& operator=(const HeldSaveWriter&) = delete;
  ~HeldSaveWriter() { release(); }

  bool held() const { return held_; }

  // Reads what the writer puts into the FIFO until it gives up on it.
  void release() {
    if (!held_) return;
    held_ = false;
    const int fd = ::open(fifo_.c_str(), O_RDONLY | O_CLOEXEC);
    char buffer[64];
    while (fd >= 0 && ::read(fd, buffer, sizeof buffer) > 0) {
    }
    if (fd >= 0) ::close(fd);
  }

  static bool isAboutTheBlocker(const std::string& warning) { return warning.find("blocker.kvs") != std::string::npos; }

 private:
  std::filesystem::path blocker_;
  std::filesystem::path fifo_;
  bool held_ = false;
};

}  // namespace topple::save
