#include "platform/save/save_writer.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/base/log.h"

namespace topple::save {
namespace {

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

std::string osError(int error) { return std::system_category().message(error); }

// Which file a path names now, and whether it changed since: nullopt when there is none.
std::optional<std::array<std::int64_t, 4>> fileIdentity(const std::filesystem::path& path) {
  struct ::stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  const std::int64_t modified =
      static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
  return std::array<std::int64_t, 4>{static_cast<std::int64_t>(status.st_dev), static_cast<std::int64_t>(status.st_ino),
                                     static_cast<std::int64_t>(status.st_size), modified};
}

std::optional<std::string> writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return osError(errno);
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return std::nullopt;
}

// Writes and flushes a file that nothing else reads yet; removes it again if that fails.
std::optional<std::string> writeTempFile(const std::filesystem::path& temp, std::string_view bytes) {
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + quoted(temp) + ": " + osError(errno);
  auto problem = writeAll(fd, bytes);
  if (!problem && ::fsync(fd) != 0) problem = osError(errno);
  if (::close(fd) != 0 && !problem) problem = osError(errno);
  if (!problem) return std::nullopt;
  ::unlink(temp.c_str());
  return "cannot write " + quoted(temp) + ": " + *problem;
}

std::optional<std::string> flushFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return osError(errno);
  std::optional<std::string> problem;
  if (::fsync(fd) != 0) problem = osError(errno);
  ::close(fd);
  return problem;
}

// On a core it shares with the frames (a phone may give the game one), the writer runs only when
// the frames leave the core idle: its writes are never urgent, a frame is. A lowest nice level was
// not enough: the first run's seven writes still landed in the switch frame one run in two. Where
// the game must have the bytes on disk it waits, and the waiting frees the core for the writer.
void yieldToTheFrames() {
#ifndef __EMSCRIPTEN__
  const sched_param param{};
  ::sched_setscheduler(0, SCHED_IDLE, &param);
#endif
}

}  // namespace

SaveWriter& SaveWriter::shared() {
  static SaveWriter writer;
  return writer;
}

// Started with the writer rather than at its first write, which comes in a frame.
SaveWriter::SaveWriter() {
  // The log is made first so that it outlives the shared writer, whose end may still report a
  // failed write.
  log::setSink(log::setSink({}));
#ifndef __EMSCRIPTEN__
  thread_ = std::thread([this] { run(); });
#endif
}

SaveWriter::~SaveWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  tellFailures();
}

std::string SaveWriter::keyOf(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return (error ? path : absolute).lexically_normal().string();
}

// Nothing to write: the same bytes are already on their way, or the untouched file holds them.
bool SaveWriter::holds(const Slot& slot, const std::string& key, const std::string& bytes) {
  if (slot.waiting) return *slot.waiting == bytes;
  if (slot.writing) return *slot.writing == bytes;
  return !slot.failed && slot.onDisk && slot.onDisk->bytes == bytes && fileIdentity(key) == slot.onDisk->identity;
}

void SaveWriter::write(const std::filesystem::path& path, std::string bytes) {
#ifdef __EMSCRIPTEN__
  writeNow(path, std::move(bytes));
#else
  tellFailures();
  const std::string key = keyOf(path);
  {
    std::lock_guard lock(mutex_);
    Slot& slot = slots_[key];
    if (holds(slot, key, bytes)) return;
    // Already in the queue when bytes wait: they take the earlier place.
    if (!slot.waiting) queue_.push_back(key);
    slot.waiting = std::move(bytes);
  }
  wake_.notify_one();
#endif
}

bool SaveWriter::writeNow(const std::filesystem::path& path, std::string bytes) {
  tellFailures();
  const std::string key = keyOf(path);
  std::unique_lock lock(mutex_);
  Slot& slot = slots_[key];
  slot.waiting.reset();
  done_.wait(lock, [&] { return !slot.writing; });
  if (holds(slot, key, bytes)) return true;
  slot.writing = std::move(bytes);
  lock.unlock();
  Outcome outcome = replaceFile(path, *slot.writing);
  const bool written = outcome.written;
  // Said here, on the caller's thread, rather than at its next call.
  const std::optional<std::string> warning = std::exchange(outcome.warning, std::nullopt);
  lock.lock();
  finish(slot, key, std::move(outcome));
  lock.unlock();
  done_.notify_all();
  if (warning) log::warning(*warning);
  return written;
}

bool SaveWriter::waitForAll() {
  bool allWritten = false;
  {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] {
      if (!queue_.empty()) return false;
      for (const auto& [key, slot] : slots_)
        if (slot.writing) return false;
      return true;
    });
    allWritten = allWritten_;
    allWritten_ = true;
  }
  tellFailures();
  return allWritten;
}

std::optional<std::string> SaveWriter::unwrittenBytes(const std::filesystem::path& path) const {
  std::lock_guard lock(mutex_);
  auto found = slots_.find(keyOf(path));
  if (found == slots_.end()) return std::nullopt;
  const Slot& slot = found->second;
  if (slot.waiting) return slot.waiting;
  if (slot.writing) return slot.writing;
  return slot.failed;
}

void SaveWriter::remember(const std::filesystem::path& path, std::string bytes) {
  const std::string key = keyOf(path);
  std::lock_guard lock(mutex_);
  Slot& slot = slots_[key];
  if (slot.waiting || slot.writing || slot.failed) return;
  if (auto identity = fileIdentity(key)) slot.onDisk = OnDisk{std::move(bytes), *identity};
  else slot.onDisk.reset();
}

// Called with the lock held, while the slot's bytes are still in `writing`.
void SaveWriter::finish(Slot& slot, const std::string& key, Outcome outcome) {
  if (outcome.written) {
    slot.failed.reset();
    if (auto identity = fileIdentity(key)) slot.onDisk = OnDisk{std::move(*slot.writing), *identity};
    else slot.onDisk.reset();
  } else {
    // Kept for the readers and written again at the next sync: the file still holds older values.
    slot.failed = std::move(*slot.writing);
    allWritten_ = false;
    if (outcome.warning) failures_.push_back(std::move(*outcome.warning));
  }
  slot.writing.reset();
}

// The steps and messages of a sync: the temporary file, its flush, the rename, the folder's flush.
SaveWriter::Outcome SaveWriter::replaceFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::path temp = path;
  temp += ".tmp-" + std::to_string(::getpid());
  if (auto problem = writeTempFile(temp, bytes))
    return {false, "could not save " + quoted(path) + ": " + *problem + "; the file on disk is unchanged"};
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int renameError = errno;
    ::unlink(temp.c_str());
    return {false, "could not save " + quoted(path) + ": cannot replace it with " + quoted(temp) + ": " +
                       osError(renameError) + "; the file on disk is unchanged"};
  }
  std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  if (auto problem = flushFolder(folder))
    return {false, "saved " + quoted(path) + " but could not flush its folder " + quoted(folder) + ": " + *problem +
                       "; the save may not survive a power loss"};
  return {true, std::nullopt};
}

void SaveWriter::run() {
  yieldToTheFrames();
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;
    const std::string key = std::move(queue_.front());
    queue_.pop_front();
    Slot& slot = slots_[key];
    done_.wait(lock, [&] { return !slot.writing; });
    // A write on the calling thread took these bytes' place.
    if (!slot.waiting) {
      done_.notify_all();
      continue;
    }
    slot.writing = std::move(slot.waiting);
    slot.waiting.reset();
    lock.unlock();
    Outcome outcome = replaceFile(key, *slot.writing);
    lock.lock();
    finish(slot, key, std::move(outcome));
    done_.notify_all();
  }
}

void SaveWriter::tellFailures() {
  std::vector<std::string> failures;
  {
    std::lock_guard lock(mutex_);
    failures.swap(failures_);
  }
  for (const std::string& warning : failures) log::warning(warning);
}

}  // namespace topple::save
