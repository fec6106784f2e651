#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace topple::testing_support {

// Runs `body` in a child process as a user without privileges, so that file permissions hold
// for it: the superuser reads and writes any file, so under root (as in CI) the child gives up
// root for nobody first. Returns what `body` returned, through a pipe; nullopt when root could
// not be given up (the test then skips). The files `body` touches must be reachable by nobody.
inline std::optional<std::string> runUnprivileged(const std::function<std::string()>& body) {
  constexpr int cannotDropRoot = 77;
  constexpr uid_t nobody = 65534;
  int ends[2];
  if (::pipe(ends) != 0) return "no pipe to the child";
  const pid_t child = ::fork();
  if (child < 0) return "no child process";
  if (child == 0) {
    ::close(ends[0]);
    if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(cannotDropRoot);
    const std::string report = body();
    for (std::size_t written = 0; written < report.size();) {
      const ssize_t count = ::write(ends[1], report.data() + written, report.size() - written);
      if (count <= 0) ::_exit(1);
      written += static_cast<std::size_t>(count);
    }
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t count; (count = ::read(ends[0], buffer, sizeof buffer)) > 0;) report.append(buffer, count);
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == cannotDropRoot) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "the child failed (status " + std::to_string(status) + ") after reporting: " + report;
  return report;
}

}  // namespace topple::testing_support
