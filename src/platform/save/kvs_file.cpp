/*
 * Keeps a save file's entries in memory and moves values between JSON, typed values and the plain
 * text of valueText and parseValue. Reading goes from bytes through the FromJson functions, which
 * throw FormatError at the first fault; entriesFromBytes turns that into a ReadOutcome, and its
 * user decides whether to throw, set the file aside or leave it. Writing goes from entries_
 * through documentFromEntries to SaveWriter, whose unwritten bytes take precedence over the disk
 * when reading. A KvsFile that could not read its file still works in memory but writes nothing.
 */
#include "platform/save/kvs_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "platform/base/bounded_file.h"
#include "platform/base/json_text.h"
#include "platform/base/log.h"
#include "platform/base/std_compat.h"
#include "platform/save/save_writer.h"

namespace topple::save {
namespace {

// Ordered so that the file reads "format", "version", "entries" from the top.
using Json = nlohmann::ordered_json;

constexpr std::string_view kFormatName = "topple-save";
constexpr int kFormatVersion = 1;
// Indexed by the number of a ValueType, which typeOf takes from the variant's index, so this list,
// the enum and the alternatives of Value must keep one order. The names are stored in files:
// renaming one makes files that hold it fail to load.
constexpr std::array<std::string_view, 4> kTypeNames = {"int", "int[]", "float[]", "datetime"};
// Doubles from here on round to infinity as floats.
constexpr double kFloatOverflow = 0x1.ffffffp+127;

// Merges lambdas into one callable, so that std::visit picks the branch by the held type and an
// alternative that no branch accepts fails to compile.
template <typename... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// Aggregate deduction from the lambdas is C++20, but clang 14 does not do it yet.
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Where in a JSON document something is wrong (a JSON pointer) and what.
struct FormatError {
  // Empty for the whole document or text; the list readers for plain text put the element here, as
  // "/2".
  std::string pointer;
  std::string problem;
};

[[noreturn]] void fail(std::string pointer, std::string problem) {
  throw FormatError{std::move(pointer), std::move(problem)};
}

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

std::string describe(const Json& json) { return std::string(json.type_name()) + " " + jsonPreview(json); }

std::optional<ValueType> typeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kTypeNames.size(); ++i)
    if (kTypeNames[i] == name) return static_cast<ValueType>(i);
  return std::nullopt;
}

std::string floatText(float value) {
  std::array<char, 32> text;
  auto end = compat::toChars(text.data(), text.data() + text.size(), value).ptr;
  return std::string(text.data(), end);
}

// The double that prints as the float's shortest text, so the file says 0.3 rather than
// 0.30000001192092896; in the rare case where that double would round to a neighbouring float,
// the float's exact value is written instead.
double readableExactDouble(float value) {
  std::string text = floatText(value);
  double readable = 0;
  compat::fromChars(text.data(), text.data() + text.size(), readable);
  // Loading narrows the double to a float, so that step is repeated here and the bits compared,
  // which also tells -0 from 0.
  float back = static_cast<float>(readable);
  return compat::bitCast<uint32_t>(back) == compat::bitCast<uint32_t>(value) ? readable : value;
}

// ---- JSON to values

int32_t intFromJson(const Json& json, const std::string& pointer) {
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  // The parser keeps non-negative integers as unsigned and negative ones as signed, so each kind
  // is compared in its own type before narrowing. 4294967295 is refused here instead of wrapping
  // to -1, and 1.0 is refused because the parser holds it as a float.
  if (json.is_number_unsigned() && json.get<uint64_t>() <= uint64_t{kMax}) return json.get<int32_t>();
  if (json.is_number_integer() && !json.is_number_unsigned() && json.get<int64_t>() >= kMin &&
      json.get<int64_t>() <= kMax)
    return json.get<int32_t>();
  fail(pointer, "expected an integer from -2147483648 to 2147483647, found " + describe(json));
}

float floatFromJson(const Json& json, const std::string& pointer) {
  // Tested before the cast, as a double. The largest float is 0x1.fffffep+127; doubles slightly
  // above it still round down to it and are taken, while the bound itself lies halfway to 2^128
  // and would become infinity.
  if (json.is_number() && std::abs(json.get<double>()) < kFloatOverflow) return static_cast<float>(json.get<double>());
  fail(pointer, "expected a number within float range, found " + describe(json));
}

template <typename T, typename ReadElement>
std::vector<T> arrayFromJson(const Json& json, const std::string& pointer, ReadElement readElement) {
  if (!json.is_array()) fail(pointer, "expected an array, found " + describe(json));
  std::vector<T> values;
  values.reserve(json.size());
  // Each element gets its own pointer, so a bad third number in the first entry is reported at
  // /entries/0/value/2.
  for (std::size_t i = 0; i < json.size(); ++i)
    values.push_back(readElement(json[i], pointer + "/" + std::to_string(i)));
  return values;
}

DateTime dateTimeFromJson(const Json& json, const std::string& pointer) {
  if (json.is_string())
    if (auto time = parseDateTime(json.get<std::string>())) return *time;
  fail(pointer, "expected a date-time like \"2026-12-23T07:54:00.123456\", found " + describe(json));
}

Value valueFromJson(ValueType type, const Json& json, const std::string& pointer) {
  switch (type) {
    case ValueType::Int:
      return intFromJson(json, pointer);
    case ValueType::IntArray:
      return arrayFromJson<int32_t>(json, pointer, intFromJson);
    case ValueType::FloatArray:
      return arrayFromJson<float>(json, pointer, floatFromJson);
    case ValueType::DateTime:
      return dateTimeFromJson(json, pointer);
  }
  // Reached only by a number outside the four cases. With no default label above, a compiler can
  // warn when a new type lacks its case.
  fail(pointer, "unhandled type");
}

// The format is ours and versioned, so a member nobody wrote means the file is not what it claims.
void expectExactMembers(const Json& object, std::initializer_list<std::string_view> names, const std::string& pointer) {
  if (!object.is_object()) fail(pointer, "expected an object, found " + describe(object));
  // The lookups with [] in the callers rely on this: on a const object the library leaves a
  // missing key undefined.
  for (std::string_view name : names)
    if (!object.contains(name)) fail(pointer, "missing member \"" + std::string(name) + "\"");
  for (const auto& [name, member] : object.items())
    if (std::find(names.begin(), names.end(), name) == names.end()) fail(pointer + "/" + name, "unexpected member");
}

Entry entryFromJson(const Json& json, const std::string& pointer) {
  expectExactMembers(json, {"key", "type", "value"}, pointer);
  const Json& key = json["key"];
  if (!key.is_string()) fail(pointer + "/key", "expected a string, found " + describe(key));
  const Json& type = json["type"];
  // The type has to be settled before the value is read, since [1, 2] is valid both as int[] and
  // as float[]. A type that is not a string and an unknown name end in the same message.
  auto valueType = type.is_string() ? typeFromName(type.get<std::string>()) : std::nullopt;
  if (!valueType)
    fail(pointer + "/type", "expected one of \"int\", \"int[]\", \"float[]\", \"datetime\", found " + describe(type));
  return Entry{key.get<std::string>(), valueFromJson(*valueType, json["value"], pointer + "/value")};
}

std::vector<Entry> entriesFromDocument(const Json& document) {
  expectExactMembers(document, {"format", "version", "entries"}, "");
  if (document["format"] != kFormatName)
    fail("/format", "expected \"" + std::string(kFormatName) + "\", found " + describe(document["format"]));
  // The integer test is needed because the library compares 1.0 equal to 1.
  if (!document["version"].is_number_integer() || document["version"] != kFormatVersion)
    fail("/version", "this build reads version " + std::to_string(kFormatVersion) + " only, found " +
                         describe(document["version"]));
  const Json& entries = document["entries"];
  if (!entries.is_array()) fail("/entries", "expected an array, found " + describe(entries));
  std::vector<Entry> result;
  // Keys must be unique because loadEntries indexes entries by key, and a second one with the same
  // key could not be reached. Keys "a", "b", "a" fail at /entries/2/key, with /entries/0 named as
  // the first.
  std::unordered_map<std::string, std::size_t> firstIndex;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string pointer = "/entries/" + std::to_string(i);
    Entry entry = entryFromJson(entries[i], pointer);
    auto [earlier, isNew] = firstIndex.emplace(entry.key, i);
    if (!isNew)
      fail(pointer + "/key",
           "duplicate key \"" + entry.key + "\", first at /entries/" + std::to_string(earlier->second));
    result.push_back(std::move(entry));
  }
  return result;
}

// ---- values to JSON

Json valueToJson(const Value& value) {
  return std::visit(Overloaded{
                        [](int32_t number) { return Json(number); },
                        [](const std::vector<int32_t>& numbers) { return Json(numbers); },
                        [](const std::vector<float>& numbers) {
                          // Built element by element, since Json(numbers) would widen each float
                          // directly and lose the short decimal form.
                          Json array = Json::array();
                          for (float number : numbers) array.push_back(readableExactDouble(number));
                          return array;
                        },
                        [](DateTime time) { return Json(formatDateTime(time)); },
                    },
                    value);
}

// Entries keep the order of the vector, so a file lists its keys in the order they were first
// saved.
Json documentFromEntries(const std::vector<Entry>& entries) {
  Json list = Json::array();
  for (const Entry& entry : entries)
    list.push_back({{"key", entry.key}, {"type", typeName(typeOf(entry.value))}, {"value", valueToJson(entry.value)}});
  return {{"format", kFormatName}, {"version", kFormatVersion}, {"entries", std::move(list)}};
}

// Indented for a person to read, unless only the compact form stays within what the reader takes.
std::string indentedUnlessTooLong(const std::vector<Entry>& entries) {
  const Json document = documentFromEntries(entries);
  std::string bytes = document.dump(2) + "\n";
  // The compact form is returned even if it is over the limit as well; fileBytes refuses it then,
  // and readableText reports its size.
  return bytes.size() > maxReadableFileBytes ? document.dump() + "\n" : bytes;
}

// Refuses whatever could not be written and read back unchanged, so a bad key or value fails in
// saveValue, at the caller that supplied it, and not at a later sync.
void checkStorable(const std::string& key, const Value& value) {
  // The library checks UTF-8 only while dumping and throws type_error on a bad byte, so the key is
  // dumped for that check and the text dropped.
  try {
    (void)Json(key).dump();
  } catch (const Json::type_error&) {
    throw std::invalid_argument("save key is not valid UTF-8");
  }
  // JSON has no infinity or NaN. The library would write null for them, which floatFromJson
  // refuses, making the whole file unusable at the next load.
  if (const auto* numbers = std::get_if<std::vector<float>>(&value)) {
    for (std::size_t i = 0; i < numbers->size(); ++i)
      if (!std::isfinite((*numbers)[i]))
        throw std::invalid_argument("float[] for key \"" + key + "\" has a non-finite element at index " +
                                    std::to_string(i) + "; a save file can only hold finite floats");
  }
  // The round trip is the range test: text that does not parse gives nullopt, which is unequal to
  // any time, and text that parses to another time is refused as well.
  if (const auto* time = std::get_if<DateTime>(&value); time && parseDateTime(formatDateTime(*time)) != *time)
    throw std::invalid_argument("datetime for key \"" + key + "\" is outside the years 0000 to 9999");
}

// ---- text forms to values
// Parsed by hand rather than as JSON: a JSON reader turns -0 into 0 and narrows floats from
// doubles, and the tools must read back exactly the float that valueText printed.

std::string_view trimmed(std::string_view text) {
  auto first = text.find_first_not_of(" \t");
  // Blank text has to stop here, because substr throws when it starts at npos. Only spaces and
  // tabs are trimmed, so a newline stays in the token and makes a number fail.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

int32_t intFromText(std::string_view text, const std::string& pointer) {
  std::string_view token = trimmed(text);
  int32_t value = 0;
  auto [end, error] = compat::fromChars(token.data(), token.data() + token.size(), value);
  // The end position must be checked besides the error: "12x" and "1.5" both read as a number up
  // to the first character that does not belong, without an error.
  if (error == std::errc{} && end == token.data() + token.size()) return value;
  fail(pointer, "expected an integer from -2147483648 to 2147483647, found \"" + std::string(token) + "\"");
}

float floatFromText(std::string_view text, const std::string& pointer) {
  std::string_view token = trimmed(text);
  float value = 0;
  auto [end, error] = compat::fromChars(token.data(), token.data() + token.size(), value);
  // Besides needing the whole token, this refuses "inf" and "nan", which the conversion can read
  // as floats but a save cannot hold.
  if (error == std::errc{} && end == token.data() + token.size() && std::isfinite(value)) return value;
  fail(pointer, "expected a number within float range, found \"" + std::string(token) + "\"");
}

template <typename T, typename ReadElement>
std::vector<T> listFromText(std::string_view text, ReadElement readElement) {
  std::string_view list = trimmed(text);
  // The size comes first, since front and back need a character and the size minus two below must
  // not wrap around.
  if (list.size() < 2 || list.front() != '[' || list.back() != ']')
    fail("", "expected a list in brackets, like [1, 2]");
  std::string_view inner = trimmed(list.substr(1, list.size() - 2));
  std::vector<T> values;
  // Without this, "[]" would enter the loop and fail on one empty element.
  if (inner.empty()) return values;
  for (std::size_t start = 0;;) {
    std::size_t comma = inner.find(',', start);
    // For "1, 2" the first pass takes "1" and the second " 2", which the element reader trims. On
    // the last pass comma is npos, and the huge length that results makes substr take the rest. A
    // trailing comma leaves an empty element, which the number readers refuse.
    values.push_back(readElement(inner.substr(start, comma - start), "/" + std::to_string(values.size())));
    if (comma == std::string_view::npos) return values;
    start = comma + 1;
  }
}

Value valueFromText(ValueType type, std::string_view text) {
  switch (type) {
    case ValueType::Int:
      return intFromText(text, "");
    case ValueType::IntArray:
      return listFromText<int32_t>(text, intFromText);
    case ValueType::FloatArray:
      return listFromText<float>(text, floatFromText);
    case ValueType::DateTime:
      // Not trimmed, unlike numbers and lists, so blanks around a date-time are an error.
      if (auto time = parseDateTime(text)) return *time;
      fail("", "expected a date-time like 2026-12-23T07:54:00.123456");
  }
  fail("", "unhandled type");
}

// ---- files

// What is at a save path: entries, or why it cannot be used.
struct ReadOutcome {
  // Empty when there is a problem, but also for a missing file, which is not one.
  std::vector<Entry> entries;
  std::optional<std::string> problem;
  // The system would not let us read the file; its contents may be fine.
  bool unreadable = false;
};

// Parsing stops at the first fault and no partial list gets out: entries are either complete or
// empty with a problem.
ReadOutcome entriesFromBytes(std::string_view bytes) {
  try {
    return {entriesFromDocument(parseJsonText<Json>(bytes)), std::nullopt};
  } catch (const JsonTextError& error) {
    return {{}, std::string("not JSON: ") + error.what()};
  } catch (const FormatError& error) {
    return {{}, (error.pointer.empty() ? "at the top level" : "at " + error.pointer) + ": " + error.problem};
  }
}

ReadOutcome entriesOf(const FileRead& file) {
  switch (file.outcome) {
    case FileRead::Outcome::Missing:
      return {};
    // Only this case sets unreadable, which keeps loadFromDisk from renaming the file. A refused
    // file is handled like one with damaged contents.
    case FileRead::Outcome::Unreadable:
      return {{}, file.problem, true};
    case FileRead::Outcome::Refused:
      return {{}, file.problem};
    case FileRead::Outcome::Read:
      break;
  }
  return entriesFromBytes(file.bytes);
}

// A write still on its way holds newer values than the file.
ReadOutcome readEntries(const std::filesystem::path& path) {
  if (auto bytes = SaveWriter::shared().unwrittenBytes(path)) return entriesFromBytes(*bytes);
  return entriesOf(readBoundedFile(path));
}

// Gives text like 20261223T075400 for use in a file name. It reads the system clock directly, so a
// clock given to setLocalClock does not affect it.
std::string compactLocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local);
  return text;
}

bool pathIsTaken(const std::filesystem::path& path) {
  std::error_code error;
  // Links are not followed, so a dangling link counts as taken. So does a path whose status cannot
  // be read, as its type is then none and not not_found.
  return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

std::filesystem::path asidePath(const std::filesystem::path& path) {
  std::string base = path.string() + ".corrupt-" + compactLocalNow();
  std::filesystem::path candidate = base;
  // A rename can replace an existing file, so a second file set aside within the same second needs
  // another name: the plain name is tried first, then "-2", then "-3".
  for (int counter = 2; pathIsTaken(candidate); ++counter) candidate = base + "-" + std::to_string(counter);
  return candidate;
}

}  // namespace

ValueType typeOf(const Value& value) { return static_cast<ValueType>(value.index()); }

std::string typeName(ValueType type) { return std::string(kTypeNames.at(static_cast<std::size_t>(type))); }

std::string valueText(const Value& value) {
  // Writes the form listFromText reads: 1 and 2 become "[1, 2]", and no numbers become "[]".
  auto join = [](const auto& numbers, auto toText) {
    std::string text = "[";
    for (std::size_t i = 0; i < numbers.size(); ++i) text += (i ? ", " : "") + toText(numbers[i]);
    return text + "]";
  };
  return std::visit(Overloaded{
                        [](int32_t number) { return std::to_string(number); },
                        [&](const std::vector<int32_t>& numbers) {
                          return join(numbers, [](int32_t number) { return std::to_string(number); });
                        },
                        [&](const std::vector<float>& numbers) { return join(numbers, floatText); },
                        [](DateTime time) { return formatDateTime(time); },
                    },
                    value);
}

Value parseValue(std::string_view typeText, std::string_view text) {
  auto type = typeFromName(typeText);
  if (!type)
    throw std::invalid_argument("unknown type \"" + std::string(typeText) +
                                "\"; the types are int, int[], float[] and datetime");
  try {
    return valueFromText(*type, text);
  } catch (const FormatError& error) {
    // Drops the slash of the pointer, so "/2" reads "at element 2", counted from zero.
    std::string where = error.pointer.empty() ? "" : "at element " + error.pointer.substr(1) + ": ";
    throw std::invalid_argument("invalid " + std::string(typeText) + " value \"" + std::string(text) + "\": " + where +
                                error.problem);
  }
}

// Bad contents do not make this throw: the object starts with no entries and a warning is logged,
// whereas read throws for the same file.
std::shared_ptr<KvsFile> KvsFile::open(std::filesystem::path path) {
  std::shared_ptr<KvsFile> file(new KvsFile(std::move(path)));
  file->loadFromDisk();
  return file;
}

std::vector<Entry> KvsFile::read(const std::filesystem::path& path) {
  ReadOutcome outcome = readEntries(path);
  if (outcome.problem) throw std::runtime_error("save file " + quoted(path) + " is unusable: " + *outcome.problem);
  return std::move(outcome.entries);
}

std::vector<Entry> KvsFile::readBytes(std::string_view bytes, std::string_view sourceName) {
  // The same limit as a file, so that bytes taken here would be taken from disk too.
  std::optional<std::string> problem;
  if (bytes.size() > maxReadableFileBytes) problem = "longer than " + std::to_string(maxReadableFileBytes) + " bytes";
  ReadOutcome outcome = problem ? ReadOutcome{{}, problem} : entriesFromBytes(bytes);
  if (outcome.problem)
    throw std::runtime_error("save data \"" + std::string(sourceName) + "\" is unusable: " + *outcome.problem);
  return std::move(outcome.entries);
}

std::optional<std::string> KvsFile::fileBytes(const std::vector<Entry>& entries) {
  std::string bytes = indentedUnlessTooLong(entries);
  if (bytes.size() > maxReadableFileBytes) return std::nullopt;
  return bytes;
}

void KvsFile::loadFromDisk() {
  if (auto bytes = SaveWriter::shared().unwrittenBytes(path_)) return loadEntries(entriesFromBytes(*bytes).entries);
  FileRead file = readBoundedFile(path_);
  ReadOutcome outcome = entriesOf(file);
  // Has to come before the test of problem. An unreadable outcome carries a problem too, and would
  // otherwise be moved aside as if it were damaged.
  if (outcome.unreadable) return keepUnreadable(*outcome.problem);
  if (outcome.problem) return setAsideUnreadable(*outcome.problem);
  loadEntries(std::move(outcome.entries));
  // A missing file also gets here, without bytes, hence the test. The bytes are moved only now
  // because parsing needed them.
  if (file.outcome == FileRead::Outcome::Read) SaveWriter::shared().remember(path_, std::move(file.bytes));
}

void KvsFile::loadEntries(std::vector<Entry> entries) {
  entries_ = std::move(entries);
  // The index holds positions, not pointers, so it stays valid when entries_ grows. New entries
  // must go at the end and none may be reordered without rebuilding it.
  for (std::size_t i = 0; i < entries_.size(); ++i) indexByKey_.emplace(entries_[i].key, i);
}

// Renames rather than deletes, so that whatever the player had can still be recovered by hand.
void KvsFile::setAsideUnreadable(const std::string& reason) {
  std::filesystem::path aside = asidePath(path_);
  std::error_code error;
  // The error_code form does not throw when the rename fails, so opening goes on with no entries
  // and the log says which of the two happened.
  std::filesystem::rename(path_, aside, error);
  std::string outcome =
      error ? "could not move it to " + quoted(aside) + ": " + error.message() : "moved it to " + quoted(aside);
  log::warning("save file " + quoted(path_) + " is unusable (" + reason + "); " + outcome +
               " and started with no saved values");
}

// Nothing says the file is damaged, so it stays as it is, also at every sync.
void KvsFile::keepUnreadable(const std::string& reason) {
  // Makes bytesToWrite give nothing, so sync returns false and syncLater does nothing. Values
  // saved meanwhile live in memory only.
  unreadable_ = reason;
  log::warning("save file " + quoted(path_) + " could not be read (" + reason +
               "); playing on with its defaults, and it will not be saved over");
}

std::vector<std::string> KvsFile::keys() const {
  std::vector<std::string> result;
  result.reserve(entries_.size());
  for (const Entry& entry : entries_) result.push_back(entry.key);
  return result;
}

void KvsFile::saveValue(const std::string& key, Value value) {
  // Throws before anything is changed, so a refused value leaves the earlier one in place.
  checkStorable(key, value);
  // Offers the position a new entry would take. With two entries a new key gets 2 and is then
  // appended there; a known key keeps its old position, and only its value is replaced.
  auto [found, isNew] = indexByKey_.emplace(key, entries_.size());
  if (isNew) entries_.push_back(Entry{key, std::move(value)});
  else entries_[found->second].value = std::move(value);
}

// What fileBytes gives; when nothing fits, nothing is written, and the warning is given once until
// the values fit again.
std::optional<std::string> KvsFile::readableText() {
  std::optional<std::string> bytes = fileBytes(entries_);
  if (!bytes && !saidTooLong_)
    log::warning("could not save " + quoted(path_) + ": its values take " +
                 std::to_string(indentedUnlessTooLong(entries_).size()) + " bytes, longer than the " +
                 std::to_string(maxReadableFileBytes) + " bytes a save file may have; the file on disk is unchanged");
  // Updated on every call, so the sequence too long, too long, fits, too long warns at the first
  // and the last.
  saidTooLong_ = !bytes;
  return bytes;
}

std::optional<std::string> KvsFile::bytesToWrite() {
  // Opening said so already; a warning at every pause and scene load would say nothing new.
  if (unreadable_) return std::nullopt;
  return readableText();
}

bool KvsFile::sync() {
  std::optional<std::string> bytes = bytesToWrite();
  // False when there is nothing to write, else the result of writeNow.
  return bytes && SaveWriter::shared().writeNow(path_, std::move(*bytes));
}

void KvsFile::syncLater() {
  // The bytes are made now, so a value saved after this call needs another sync to reach the file.
  if (std::optional<std::string> bytes = bytesToWrite()) SaveWriter::shared().write(path_, std::move(*bytes));
}

}  // namespace topple::save
