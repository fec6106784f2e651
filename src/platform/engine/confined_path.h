#pragma once

#include <filesystem>

namespace topple {

// Whether `relative` is written plainly below `root` (no "..", not absolute) and what it names,
// links followed, is still inside `root`: content may not reach a file elsewhere through a
// link. Never throws, whatever the path names; false when either does not exist.
bool leadsInside(const std::filesystem::path& root, const std::filesystem::path& relative);

}  // namespace topple
