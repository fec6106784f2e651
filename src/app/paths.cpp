/*
 * Picks the data and asset folders from the first usable environment variable, counting one set to
 * an empty string as unset, so an empty HOME does not turn into a relative path.
 */
#include "app/paths.h"

#include <cstdlib>
#include <system_error>

namespace topple::app {
namespace {
std::optional<std::filesystem::path> fromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}
}  // namespace

std::filesystem::path defaultDataDir() {
  if (auto dir = fromEnvironment("TOPPLE_DATA_DIR")) return *dir;
  if (auto xdg = fromEnvironment("XDG_DATA_HOME")) return *xdg / "topple";
  if (auto home = fromEnvironment("HOME")) return *home / ".local" / "share" / "topple";
  return {};
}

std::filesystem::path defaultAssetsDir() {
  if (auto dir = fromEnvironment("TOPPLE_ASSETS")) return *dir;
  std::error_code error;
  // Linux's link to the running program; if it can't be read, the result is relative to the
  // working directory.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path("assets") : exe.parent_path() / "assets";
}

}  // namespace topple::app
