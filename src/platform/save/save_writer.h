#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace topple::save {

// Puts save files' bytes on disk, each replacing its file so that a crash leaves the old file or
// the new one. A write handed over in a frame happens on one thread of the writer's own: the
// crash-safe write flushes the disk twice, which takes milliseconds when others use the disk.
// Per file, the newest bytes win: bytes handed over again replace those not yet begun. Whoever
// reads a file goes through unwrittenBytes, so that a write still to come is never missed.
// Failures of writes in the background are logged on the calling thread at its next call, and the
// bytes stay unwritten until a later write of that file reaches the disk. The web build has no
// threads: there every write happens as it is handed over.
class SaveWriter {
 public:
#ifdef __EMSCRIPTEN__
  static constexpr bool writesInBackground = false;
#else
  static constexpr bool writesInBackground = true;
#endif

  // The writer every save file of the process goes through, so that all of a file's readers and
  // writers meet in one place.
  static SaveWriter& shared();

  SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;
  // Writes whatever is still handed over before it stops.
  ~SaveWriter();

  // Hands the bytes over; they are written later, after the earlier writes of other files.
  void write(const std::filesystem::path& path, std::string bytes);
  // Writes the bytes on the calling thread, after a write of the path already under way; a write
  // of the path not yet begun is dropped, these bytes being newer. Returns whether they reached
  // the disk; a failure is logged.
  bool writeNow(const std::filesystem::path& path, std::string bytes);
  // Returns once every write handed over so far has been tried; true when no write failed since
  // the last wait.
  bool waitForAll();

  // The newest bytes handed over for the path that the file may not hold yet: waiting, being
  // written, or failed to write. Nothing when the file holds what was last written.
  std::optional<std::string> unwrittenBytes(const std::filesystem::path& path) const;
  // The file was just read whole and held these bytes: writing the same back can be skipped.
  void remember(const std::filesystem::path& path, std::string bytes);

 private:
  // The file as last read or written whole: its bytes and which file that was (device, inode,
  // size, modification time). Writing the same bytes over that same, untouched file is skipped.
  struct OnDisk {
    std::string bytes;
    std::array<std::int64_t, 4> identity;
  };
  struct Slot {
    std::optional<std::string> waiting;
    std::optional<std::string> writing;
    std::optional<std::string> failed;
    std::optional<OnDisk> onDisk;
  };
  struct Outcome {
    bool written;
    std::optional<std::string> warning;
  };

  static std::string keyOf(const std::filesystem::path& path);
  static bool holds(const Slot& slot, const std::string& key, const std::string& bytes);
  static Outcome replaceFile(const std::filesystem::path& path, const std::string& bytes);
  void finish(Slot& slot, const std::string& key, Outcome outcome);
  void run();
  void tellFailures();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  // Keyed by the absolute, normalised path, so that every spelling of a file meets in one slot.
  std::map<std::string, Slot> slots_;
  std::deque<std::string> queue_;
  // Warnings of background writes, logged on the next call from outside.
  std::vector<std::string> failures_;
  bool allWritten_ = true;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace topple::save
