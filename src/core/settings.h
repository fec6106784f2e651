#pragma once

#include <filesystem>

namespace topple {

// The player's own choices, kept apart from progress in settings.kvs in the data folder, so that
// they survive a reset of progress and the seven save files keep their schema. The save format has
// no bool: sound and music are ints, 1 on and 0 off.
struct Settings {
  bool sound = true;
  bool music = true;
  // 1 high, 0 low: the rendering reads it to lighten its load on weak devices.
  int quality = 1;

  friend bool operator==(const Settings&, const Settings&) = default;
};

std::filesystem::path settingsPath(const std::filesystem::path& dataFolder);

// The settings saved in the data folder: the defaults for a first run, and for each key that is
// missing or holds another type; a damaged value reads as the nearest one the game has.
Settings loadSettings(const std::filesystem::path& dataFolder);

// Writes the settings at once (they are few and chosen rarely), keeping any other key the file
// holds. False, with the save package's warning, when the file could not be written.
bool saveSettings(const std::filesystem::path& dataFolder, const Settings& settings);

}  // namespace topple
