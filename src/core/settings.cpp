/*
 * Keeps the player's sound, music and quality choices as integers in one key-value file. Loading
 * and saving both open the path that settingsPath builds; loading brings each stored number into
 * range, and saving sets the three keys before a single sync, whose result it returns.
 */
#include "core/settings.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "platform/save/kvs_file.h"

namespace topple {

namespace {

constexpr int lowQuality = 0;
constexpr int highQuality = 1;

bool switchOf(const save::KvsFile& file, const std::string& key, bool fallback) {
  const std::optional<std::int32_t> value = file.loadInt(key);
  // The nearest of off (0) and on (1): a negative count is off, anything above 1 on.
  return value ? *value > 0 : fallback;
}

int qualityOf(const save::KvsFile& file, int fallback) {
  const std::optional<std::int32_t> value = file.loadInt("quality");
  // A stored 7 reads as 1 and a stored -2 as 0; the fallback serves only when loadInt gives no
  // value.
  return value ? std::clamp<int>(*value, lowQuality, highQuality) : fallback;
}

}  // namespace

std::filesystem::path settingsPath(const std::filesystem::path& dataFolder) { return dataFolder / "settings.kvs"; }

Settings loadSettings(const std::filesystem::path& dataFolder) {
  const std::shared_ptr<save::KvsFile> file = save::KvsFile::open(settingsPath(dataFolder));
  // The fallbacks come from the member initialisers of Settings, so they are defined in one place.
  const Settings defaults;
  return {.sound = switchOf(*file, "sound", defaults.sound),
          .music = switchOf(*file, "music", defaults.music),
          .quality = qualityOf(*file, defaults.quality)};
}

bool saveSettings(const std::filesystem::path& dataFolder, const Settings& settings) {
  const std::shared_ptr<save::KvsFile> file = save::KvsFile::open(settingsPath(dataFolder));
  file->saveInt("sound", settings.sound ? 1 : 0);
  file->saveInt("music", settings.music ? 1 : 0);
  file->saveInt("quality", std::clamp(settings.quality, lowQuality, highQuality));
  return file->sync();
}

}  // namespace topple
