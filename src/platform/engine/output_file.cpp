#include "platform/engine/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/base/bounded_file.h"

namespace topple {
namespace {

// Written in pieces of this size, so that a long dump is not held twice.
constexpr std::size_t flushBytes = 64 * 1024;

std::string osError(int error) { return std::system_category().message(error); }

}  // namespace

OutputFile::OutputFile(const std::filesystem::path& path) {
  // Not truncated on opening: only once it is known to be a regular file is it emptied.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) fail(osError(errno));
  else if (!S_ISREG(info.st_mode)) fail("not a regular file (" + fileKindOf(info.st_mode) + ")");
  else if (::ftruncate(fd_, 0) != 0) fail(osError(errno));
}

OutputFile::~OutputFile() { close(); }

void OutputFile::write(std::string_view bytes) {
  if (problem_) return;
  buffer_.append(bytes);
  if (buffer_.size() >= flushBytes) flush();
}

void OutputFile::flush() {
  std::string_view rest = buffer_;
  while (!rest.empty() && !problem_) {
    const ssize_t count = ::write(fd_, rest.data(), rest.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) fail(osError(errno));
    else rest.remove_prefix(static_cast<std::size_t>(count));
  }
  buffer_.clear();
}

std::optional<std::string> OutputFile::close() {
  if (fd_ >= 0) {
    flush();
    if (::close(fd_) != 0 && !problem_) problem_ = osError(errno);
    fd_ = -1;
  }
  return problem_;
}

void OutputFile::fail(std::string problem) {
  if (!problem_) problem_ = std::move(problem);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::optional<std::string> writeWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  OutputFile file(path);
  file.write(bytes);
  return file.close();
}

}  // namespace topple
