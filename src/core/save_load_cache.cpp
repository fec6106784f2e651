#include "core/save_load_cache.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"

namespace topple {

SaveLoadCache::File SaveLoadCache::prismskins;
SaveLoadCache::File SaveLoadCache::cubeskins;
SaveLoadCache::File SaveLoadCache::circleskins;
SaveLoadCache::File SaveLoadCache::main;
SaveLoadCache::File SaveLoadCache::prismboost;
SaveLoadCache::File SaveLoadCache::circleboost;
SaveLoadCache::File SaveLoadCache::cubeboost;

namespace {

const ComponentRegistration<SaveLoadCache> registration("SaveLoadCache");

struct BoostDefaults {
  float speed;
  float speedRange;
};

void writeSkinDefaults(const SaveLoadCache::File& file) {
  SaveLoadCache::Save(file, "last_selected", 1);
  SaveLoadCache::Save_array(file, "1", {-1, -1});
}

void writeBoostDefaults(const SaveLoadCache::File& file, BoostDefaults d) {
  SaveLoadCache::save_double(file, "speed", {d.speed, 0.0f});
  SaveLoadCache::save_double(file, "speed_range", {d.speedRange, 0.0f});
  SaveLoadCache::save_double(file, "scale", {1.0f, 0.0f});
}

void writeMainDefaults(const SaveLoadCache::File& file) {
  SaveLoadCache::Save(file, "diamond", 0);
  SaveLoadCache::Save(file, "coin", 0);
  SaveLoadCache::Save(file, "current_level", 0);
  SaveLoadCache::Save(file, "current_stage", 0);
  SaveLoadCache::Save(file, "current_object", 0);
  SaveLoadCache::Save(file, "current_skin", 1);
  SaveLoadCache::save_datetime(file, "reward_date_coin", save::localNow());
  SaveLoadCache::save_datetime(file, "reward_date_diamond", save::localNow());
}

bool isEmpty(const SaveLoadCache::File& file) { return file && file->size() == 0; }

}  // namespace

void SaveLoadCache::Save(const File& file, const std::string& key, std::int32_t value) {
  if (file) file->saveInt(key, value);
}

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

float SaveLoadCache::firstElement(const File& file, const std::string& key) {
  const std::optional<std::vector<float>> values = Load_double(file, key);
  return values && !values->empty() ? values->front() : 0.0f;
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
  for (const File* file : {&prismskins, &cubeskins, &circleskins, &main, &prismboost, &circleboost, &cubeboost})
    if (*file) (*file)->sync();
}

void SaveLoadCache::onCreate() {
  openFiles();
  writeDefaultsWhereEmpty();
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

void SaveLoadCache::writeDefaultsWhereEmpty() {
  if (isEmpty(prismskins)) writeSkinDefaults(prismskins);
  if (isEmpty(cubeskins)) writeSkinDefaults(cubeskins);
  if (isEmpty(circleskins)) writeSkinDefaults(circleskins);
  if (isEmpty(main)) writeMainDefaults(main);
  if (isEmpty(prismboost)) writeBoostDefaults(prismboost, {5.0f, 0.3f});
  if (isEmpty(circleboost)) writeBoostDefaults(circleboost, {4.0f, 0.4f});
  if (isEmpty(cubeboost)) writeBoostDefaults(cubeboost, {3.0f, 0.6f});
}

void SaveLoadCache::onAppPause(bool paused) {
  if (paused) syncAll();
}

void SaveLoadCache::onAppFocus(bool focused) {
  if (!focused) syncAll();
}

void SaveLoadCache::onAppQuit() { syncAll(); }

void SaveLoadCache::onDestroy() { syncAll(); }

}  // namespace topple
