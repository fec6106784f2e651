#include "core/save_load_cache.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/scene_contract.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/save/save_writer.h"

namespace topple {

SaveLoadCache::File SaveLoadCache::prismskins;
SaveLoadCache::File SaveLoadCache::cubeskins;
SaveLoadCache::File SaveLoadCache::circleskins;
SaveLoadCache::File SaveLoadCache::main;
SaveLoadCache::File SaveLoadCache::prismboost;
SaveLoadCache::File SaveLoadCache::circleboost;
SaveLoadCache::File SaveLoadCache::cubeboost;
std::function<void()> SaveLoadCache::synced_;

namespace {

const ComponentRegistration<SaveLoadCache> registration("SaveLoadCache");

const std::array<const SaveLoadCache::File*, 7> allFiles = {
    &SaveLoadCache::prismskins, &SaveLoadCache::cubeskins,   &SaveLoadCache::circleskins, &SaveLoadCache::main,
    &SaveLoadCache::prismboost, &SaveLoadCache::circleboost, &SaveLoadCache::cubeboost};

// Element 0 of a float array; the fallback when it is missing or empty.
float firstElementOr(const SaveLoadCache::File& file, const std::string& key, float fallback) {
  const std::optional<std::vector<float>> values = SaveLoadCache::Load_double(file, key);
  return values && !values->empty() ? values->front() : fallback;
}

struct BoostDefaults {
  float speed;
  float speedRange;
};

using Defaults = std::vector<save::Entry>;

// "last_selected" must come first, since the skins menu restore skips the first key and treats the
// others as skin ids. Skin "1" gets {-1, -1}, which passes the watched-against-required test, so
// it starts unlocked.
Defaults skinDefaults() { return {{"last_selected", 1}, {"1", std::vector<std::int32_t>{-1, -1}}}; }

// Element 0 is the stat's value, read by firstElement; the last element is the upgrade level,
// which starts at 0.
Defaults boostDefaults(BoostDefaults d) {
  return {{"speed", std::vector<float>{d.speed, 0.0f}},
          {"speed_range", std::vector<float>{d.speedRange, 0.0f}},
          {"scale", std::vector<float>{1.0f, 0.0f}}};
}

// Kind 0 with skin 1 is selected at first, matching the skin that skinDefaults unlocks. The reward
// dates start at the current time, not at the epoch a missing date would read as.
Defaults mainDefaults() {
  return {{"diamond", 0},
          {"coin", 0},
          {"current_level", 0},
          {"current_stage", 0},
          {"current_object", 0},
          {"current_skin", 1},
          {"reward_date_coin", save::localNow()},
          {"reward_date_diamond", save::localNow()}};
}

// A key stored under another type counts as missing, so fillMissing overwrites it.
bool holdsType(const save::KvsFile& file, const std::string& key, save::ValueType type) {
  for (const save::Entry& entry : file.entries())
    if (entry.key == key) return save::typeOf(entry.value) == type;
  return false;
}

// A file from an older build, or edited by hand, may lack keys the game reads (or hold them as
// another type); those take their first-run values and the rest of the file stays.
void fillMissing(const SaveLoadCache::File& file, const Defaults& defaults) {
  if (!file) return;
  // Keys already present with the right type are left alone, so running this again for each new
  // store keeps the player's progress.
  for (const save::Entry& entry : defaults)
    if (!holdsType(*file, entry.key, save::typeOf(entry.value))) file->saveValue(entry.key, entry.value);
}

}  // namespace

void SaveLoadCache::Save(const File& file, const std::string& key, std::int32_t value) {
  if (file) file->saveInt(key, value);
}

// A result of 0 can mean a stored 0, a missing key or an unopened file; callers cannot tell these
// apart.
std::int32_t SaveLoadCache::Load(const File& file, const std::string& key) {
  return file ? file->loadInt(key).value_or(0) : 0;
}

void SaveLoadCache::Save_array(const File& file, const std::string& key, std::vector<std::int32_t> value) {
  if (file) file->saveIntArray(key, std::move(value));
}

std::optional<std::vector<std::int32_t>> SaveLoadCache::load_array(const File& file, const std::string& key) {
  return file ? file->loadIntArray(key) : std::nullopt;
}

void SaveLoadCache::save_double(const File& file, const std::string& key, std::vector<float> value) {
  if (file) file->saveFloatArray(key, std::move(value));
}

std::optional<std::vector<float>> SaveLoadCache::Load_double(const File& file, const std::string& key) {
  return file ? file->loadFloatArray(key) : std::nullopt;
}

float SaveLoadCache::firstElement(const File& file, const std::string& key) { return firstElementOr(file, key, 0.0f); }

std::int32_t SaveLoadCache::boostLevel(const File& file, const std::string& key) {
  const std::optional<std::vector<float>> record = Load_double(file, key);
  if (!record || record->empty()) return 0;
  // Clamped as a float first: a level of -3e8 must not reach the price as an int.
  const float level = std::clamp(std::floor(record->back()), 0.0f, static_cast<float>(contract::boostMaxLevel));
  return static_cast<std::int32_t>(level);
}

float SaveLoadCache::scaleFactor(const File& file) { return firstElementOr(file, "scale", 1.0f); }

std::int32_t SaveLoadCache::shooterKind() {
  const std::int32_t kind = Load(main, "current_object");
  return kind >= 0 && kind < contract::shooterKinds ? kind : 0;
}

std::optional<std::array<std::int32_t, 2>> SaveLoadCache::skinRecord(const File& file, const std::string& key) {
  const std::optional<std::vector<std::int32_t>> record = load_array(file, key);
  if (!record || record->size() != 2) return std::nullopt;
  const std::int32_t required = (*record)[0], watched = (*record)[1];
  const bool owned = required == -1 && watched == -1;
  if (!owned && (required < 0 || watched < 0)) return std::nullopt;
  return std::array<std::int32_t, 2>{required, watched};
}

void SaveLoadCache::save_datetime(const File& file, const std::string& key, save::DateTime value) {
  if (file) file->saveDateTime(key, value);
}

save::DateTime SaveLoadCache::load_datetime(const File& file, const std::string& key) {
  return file ? file->loadDateTime(key).value_or(save::DateTime{}) : save::DateTime{};
}

std::vector<std::string> SaveLoadCache::alayini_getir(const File& file) {
  return file ? file->keys() : std::vector<std::string>{};
}

void SaveLoadCache::syncAll() {
  for (const File* file : allFiles)
    if (*file) (*file)->sync();
  // Anything a scene load handed over that these writes did not replace reaches the disk too, and
  // a failure of it is logged now.
  save::SaveWriter::shared().waitForAll();
  if (synced_) synced_();
}

void SaveLoadCache::syncAllLater() {
  for (const File* file : allFiles)
    if (*file) (*file)->syncLater();
}

void SaveLoadCache::whenSynced(std::function<void()> synced) { synced_ = std::move(synced); }

void SaveLoadCache::onCreate() {
  // Must come before the defaults, because fillMissing ignores an empty handle.
  openFiles();
  writeMissingDefaults();
  // Nothing is synced here: the defaults reach the disk at the next sync moment.
}

void SaveLoadCache::openFiles() {
  // The file names begin with a slash and are appended to the data folder's path as text.
  const std::string folder = engine().persistentDataPath().string();
  prismskins = save::KvsFile::open(folder + "/prismskins.kvs");
  cubeskins = save::KvsFile::open(folder + "/cubeskins.kvs");
  circleskins = save::KvsFile::open(folder + "/circleskins.kvs");
  main = save::KvsFile::open(folder + "/main.kvs");
  prismboost = save::KvsFile::open(folder + "/prismboost.kvs");
  circleboost = save::KvsFile::open(folder + "/circleboost.kvs");
  cubeboost = save::KvsFile::open(folder + "/cubeboost.kvs");
}

void SaveLoadCache::writeMissingDefaults() {
  fillMissing(prismskins, skinDefaults());
  fillMissing(cubeskins, skinDefaults());
  fillMissing(circleskins, skinDefaults());
  fillMissing(main, mainDefaults());
  // From prism to cube the speed falls (5, 4, 3) while speed_range rises (0.3, 0.4, 0.6).
  fillMissing(prismboost, boostDefaults({5.0f, 0.3f}));
  fillMissing(circleboost, boostDefaults({4.0f, 0.4f}));
  fillMissing(cubeboost, boostDefaults({3.0f, 0.6f}));
}

void SaveLoadCache::onAppPause(bool paused) {
  if (paused) syncAll();
}

void SaveLoadCache::onAppFocus(bool focused) {
  if (!focused) syncAll();
}

void SaveLoadCache::onAppQuit() { syncAll(); }

// A scene load happens in a frame, and the next store reads the files' values as handed over; where
// nothing is written in the background, this is a sync like the others.
void SaveLoadCache::onDestroy() {
  if constexpr (save::SaveWriter::writesInBackground) syncAllLater();
  else syncAll();
}

}  // namespace topple
