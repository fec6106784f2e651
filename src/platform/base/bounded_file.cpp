/*
 * Reads a regular file into memory under a size bound and reports what stopped it as an outcome.
 * The path is opened first, and the kind and size are then asked of the open descriptor, so they
 * describe the very file being read even if the path changes meanwhile. The size is tested before
 * reading, to turn away a long file early, and again as the bytes arrive.
 */
#include "platform/base/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace topple {
namespace {

std::string osError(int error) { return std::system_category().message(error); }

FileRead refused(std::string problem) { return {FileRead::Outcome::Refused, {}, std::move(problem)}; }
FileRead unreadable(std::string problem) { return {FileRead::Outcome::Unreadable, {}, std::move(problem)}; }

FileRead readOpened(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return unreadable("cannot look at it: " + osError(errno));
  if (!S_ISREG(info.st_mode)) return refused("not a regular file (" + fileKindOf(info.st_mode) + ")");
  const std::string tooLong = "longer than " + std::to_string(maxReadableFileBytes) + " bytes";
  if (static_cast<std::size_t>(info.st_size) > maxReadableFileBytes) return refused(tooLong);
  FileRead read{FileRead::Outcome::Read, {}, {}};
  std::array<char, 64 * 1024> buffer;
  // The size may change while reading (a file that grows); the bound holds regardless.
  for (;;) {
    const ssize_t count = ::read(fd, buffer.data(), buffer.size());
    // Zero is the end of the file, so an empty file is a successful read with no bytes.
    if (count == 0) return read;
    // A signal broke in before any data came, so the read is tried again.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return unreadable("cannot read it: " + osError(errno));
    read.bytes.append(buffer.data(), static_cast<std::size_t>(count));
    if (read.bytes.size() > maxReadableFileBytes) return refused(tooLong);
  }
}

}  // namespace

// A regular file gets the last text too, so this is meant for modes already found not to be one.
std::string fileKindOf(unsigned mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

FileRead readBoundedFile(const std::filesystem::path& path) {
  // Non-blocking, so that opening a FIFO with no writer returns at once; regular files ignore it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // Saved at once, since later calls may change errno.
    const int error = errno;
    if (error == ENOENT) return {FileRead::Outcome::Missing, {}, "no such file"};
    return unreadable("cannot open it: " + osError(error));
  }
  FileRead read = readOpened(fd);
  ::close(fd);
  return read;
}

}  // namespace topple
