/*
 * Compares the resolved paths of root and file, after turning away relative paths not in normal
 * form, such as "a/../b".
 */
#include "platform/engine/confined_path.h"

#include <algorithm>
#include <system_error>

namespace topple {

bool leadsInside(const std::filesystem::path& root, const std::filesystem::path& relative) {
  if (relative.empty() || relative.is_absolute() || relative.lexically_normal() != relative ||
      *relative.begin() == "..")
    return false;
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::canonical(root, error);
  if (error) return false;
  const std::filesystem::path file = std::filesystem::canonical(root / relative, error);
  if (error) return false;
  // Whole path elements are compared, not characters: with root /data/a, /data/ab/x stops at "a"
  // against "ab" and is refused.
  const auto [folderEnd, fileAt] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
  return folderEnd == folder.end();
}

}  // namespace topple
