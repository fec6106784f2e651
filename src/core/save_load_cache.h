#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/save/date_time.h"
#include "platform/save/kvs_file.h"

namespace topple {

// The game's seven save files and the typed reads and writes the rest of the game uses. A new
// store (one per loaded game scene) opens the files, gives every key the game reads that a file
// lacks its first-run default (all of them in a new file), and syncs all seven whenever the app may be stopped: on
// pause, on focus loss and on quit it waits for them to reach the disk; when the store itself is
// destroyed by a scene load it hands them to the save writer's thread.
class SaveLoadCache : public Component {
 public:
  using File = std::shared_ptr<save::KvsFile>;

  // Declared in the order of the save schema; opened, filled and synced in this order.
  static File prismskins;
  static File cubeskins;
  static File circleskins;
  static File main;
  static File prismboost;
  static File circleboost;
  static File cubeboost;

  static void Save(const File& file, const std::string& key, std::int32_t value);
  // 0 when the key is missing.
  static std::int32_t Load(const File& file, const std::string& key);
  static void Save_array(const File& file, const std::string& key, std::vector<std::int32_t> value);
  static std::optional<std::vector<std::int32_t>> load_array(const File& file, const std::string& key);
  // Despite the name these hold 32-bit floats.
  static void save_double(const File& file, const std::string& key, std::vector<float> value);
  static std::optional<std::vector<float>> Load_double(const File& file, const std::string& key);
  // Element 0 of a float array, as the readers of stats and sizes take it: 0 when missing or empty.
  static float firstElement(const File& file, const std::string& key);
  // The readers below take a value as the nearest one the game can play with, whatever a damaged
  // or hand-edited file holds.
  // The level (last element) of a boost record: a whole level from 0 to 5, 0 when missing.
  static std::int32_t boostLevel(const File& file, const std::string& key);
  // Element 0 of "scale": 1 (unscaled) when missing or empty.
  static float scaleFactor(const File& file);
  // The saved shooter kind: the prism (0) when it is no kind.
  static std::int32_t shooterKind();
  // A skin record that says something: [-1, -1] (owned) or [required, watched], two counts of
  // videos; nothing for any other value, which leaves the skin as the scene shows it.
  static std::optional<std::array<std::int32_t, 2>> skinRecord(const File& file, const std::string& key);
  static void save_datetime(const File& file, const std::string& key, save::DateTime value);
  // The first-run defaults write every date-time key the game reads; a missing one reads as
  // the clock's epoch, which makes anything timed from it long due.
  static save::DateTime load_datetime(const File& file, const std::string& key);
  // Every key in the order it was first written.
  static std::vector<std::string> alayini_getir(const File& file);

  // Writes the seven files and waits until they, and whatever was handed over before, are on disk.
  static void syncAll();
  // Called after every syncAll, once the files are all written: the browser page copies the save
  // folder to its storage then (its build writes nothing in the background, so its scene loads
  // call syncAll too). Outlives the stores, as the files do; empty for nothing.
  static void whenSynced(std::function<void()> synced);

  void onCreate() override;
  void onAppPause(bool paused) override;
  void onAppFocus(bool focused) override;
  void onAppQuit() override;
  void onDestroy() override;

 private:
  static std::function<void()> synced_;

  static void syncAllLater();
  void openFiles();
  static void writeMissingDefaults();
};

}  // namespace topple
