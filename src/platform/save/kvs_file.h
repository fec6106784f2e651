#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/save/date_time.h"

namespace topple::save {

// The alternatives' order is the order of ValueType.
using Value = std::variant<int32_t, std::vector<int32_t>, std::vector<float>, DateTime>;

enum class ValueType { Int, IntArray, FloatArray, DateTime };

struct Entry {
  std::string key;
  Value value;

  friend bool operator==(const Entry&, const Entry&) = default;
};

ValueType typeOf(const Value& value);

// The type's name in the file and in the support tools: "int", "int[]", "float[]", "datetime".
std::string typeName(ValueType type);

// The value as the support tools print it: 5, [-1, -1], [0.3, 0], 2026-12-23T07:54:00.123456.
std::string valueText(const Value& value);

// Reads back what typeName and valueText give. Throws std::invalid_argument with a message that
// names what is wrong, e.g. for an unknown type or a number out of range.
Value parseValue(std::string_view typeName, std::string_view text);

// A key-value save file kept in memory; nothing reaches the disk before sync() or syncLater().
// Not thread-safe.
class KvsFile {
 public:
  // Loads the file if there is one. A damaged file (not JSON, not this format, not a regular
  // file, too long) is renamed aside to "<name>.corrupt-<YYYYMMDDTHHMMSS>", a warning says why,
  // and the cache starts empty. A file the system will not let us read (permission, I/O) is
  // left alone: the cache starts empty and sync() never writes over it.
  static std::shared_ptr<KvsFile> open(std::filesystem::path path);
  // The entries of an existing file, leaving the file alone whatever its state: for tools that
  // look at a player's file. Throws std::runtime_error naming the problem when it is unusable.
  static std::vector<Entry> read(const std::filesystem::path& path);
  // The entries of a save file's bytes held in memory; the error names `sourceName` where read
  // names the file.
  static std::vector<Entry> readBytes(std::string_view bytes, std::string_view sourceName);
  // The bytes sync writes for these entries: indented, or compact when only that stays within
  // maxReadableFileBytes; nullopt when neither does.
  static std::optional<std::string> fileBytes(const std::vector<Entry>& entries);

  const std::filesystem::path& path() const { return path_; }
  int size() const { return static_cast<int>(entries_.size()); }
  bool hasKey(const std::string& key) const { return indexByKey_.contains(key); }
  // In the order the keys were first saved.
  std::vector<std::string> keys() const;
  const std::vector<Entry>& entries() const { return entries_; }

  // Saving a key again replaces its value and type and keeps its place in the order.
  // Values the file could not carry (a non-finite float, a year outside 0000-9999, a key that is
  // not UTF-8) throw std::invalid_argument rather than make the file unreadable later.
  void saveValue(const std::string& key, Value value);
  void saveInt(const std::string& key, int32_t value) { saveValue(key, value); }
  void saveIntArray(const std::string& key, std::vector<int32_t> value) { saveValue(key, std::move(value)); }
  void saveFloatArray(const std::string& key, std::vector<float> value) { saveValue(key, std::move(value)); }
  void saveDateTime(const std::string& key, DateTime value) { saveValue(key, value); }

  // Empty when the key is missing or holds another type.
  std::optional<int32_t> loadInt(const std::string& key) const { return load<int32_t>(key); }
  std::optional<std::vector<int32_t>> loadIntArray(const std::string& key) const {
    return load<std::vector<int32_t>>(key);
  }
  std::optional<std::vector<float>> loadFloatArray(const std::string& key) const {
    return load<std::vector<float>>(key);
  }
  std::optional<DateTime> loadDateTime(const std::string& key) const { return load<DateTime>(key); }

  // Replaces the file with the whole cache so that a crash leaves either the old file or the new
  // one, on the calling thread. On failure logs a warning, leaves the old file as it was and
  // returns false. A file that could not be read at open is never replaced: false, without
  // another warning. The file is never longer than the reader takes (maxReadableFileBytes):
  // indented, or compact when only that fits; a cache too long either way is not written (one
  // warning until it fits again). A file that already holds what would be written is not written
  // again.
  bool sync();
  // The same write, handed to the save writer's thread (SaveWriter) for a frame that must not wait
  // for the disk; open and read see the values at once. A failure is logged at a later sync, and
  // the next sync writes again.
  void syncLater();

 private:
  explicit KvsFile(std::filesystem::path path) : path_(std::move(path)) {}

  void loadFromDisk();
  void loadEntries(std::vector<Entry> entries);
  void setAsideUnreadable(const std::string& reason);
  void keepUnreadable(const std::string& reason);
  std::optional<std::string> readableText();
  std::optional<std::string> bytesToWrite();

  template <typename T>
  std::optional<T> load(const std::string& key) const {
    auto found = indexByKey_.find(key);
    if (found == indexByKey_.end()) return std::nullopt;
    const T* value = std::get_if<T>(&entries_[found->second].value);
    return value ? std::optional<T>(*value) : std::nullopt;
  }

  std::filesystem::path path_;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> indexByKey_;
  // Why the file could not be read at start, when that said nothing of its contents.
  std::optional<std::string> unreadable_;
  // The last sync found the values too long to write, and said so.
  bool saidTooLong_ = false;
};

}  // namespace topple::save
