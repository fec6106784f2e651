#pragma once

#include <filesystem>
#include <optional>

namespace topple::app {

// The per-user folder for save files: TOPPLE_DATA_DIR, else $XDG_DATA_HOME/topple, else
// ~/.local/share/topple. Empty when none of them can be told.
std::filesystem::path defaultDataDir();

// The content folder: TOPPLE_ASSETS, else "assets" beside the executable.
std::filesystem::path defaultAssetsDir();

}  // namespace topple::app
