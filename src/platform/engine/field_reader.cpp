/*
 * Fills a component's fields from parsed JSON, one visit call per field, and records problems
 * instead of stopping. A stack of levels mirrors the nesting: the component's own object sits at
 * the bottom, and entering a list or record pushes its node until the matching leave call. Each
 * visit gets its value through take, checks the type, and writes to the field only if the check
 * passes, so an absent or faulty value leaves the default. Keys that take marks as consumed are
 * later compared with those present, which is how unknown ones are found, so that report must come
 * after the visits.
 */
#include "platform/engine/field_reader.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/base/json_text.h"

namespace topple {

// Escapes in one pass, so the tilde written for a slash is not escaped again: "a/b~c" becomes
// "a~1b~0c".
std::string pointerToken(std::string_view key) {
  std::string token;
  for (char c : key) {
    if (c == '~') token += "~0";
    else if (c == '/') token += "~1";
    else token += c;
  }
  return token;
}

FieldReader::FieldReader(const nlohmann::json& fields, std::string file, std::string pointer, Resolver resolver,
                         std::vector<ContentFault>& faults)
    : file_(std::move(file)), resolver_(std::move(resolver)), faults_(faults) {
  // The level points into the caller's JSON and faults_ is a reference, so both must outlive the
  // reader.
  levels_.push_back({&fields, std::move(pointer), {}, 0});
}

void FieldReader::fault(const std::string& pointer, const std::string& message) {
  faults_.push_back({file_, pointer, message});
}

const nlohmann::json* FieldReader::take(std::string_view name, std::string& pointer) {
  Level& level = levels_.back();
  if (level.node->is_array()) {
    // Inside a list the name is ignored and order decides. The index advances before any type
    // check, so a faulty element is skipped and the next visit reads the one after it.
    const std::size_t index = level.nextIndex++;
    if (index >= level.node->size()) return nullptr;
    pointer = level.pointer + "/" + std::to_string(index);
    return &(*level.node)[index];
  }
  auto it = level.node->find(name);
  if (it == level.node->end()) return nullptr;
  // Marked before the caller checks the type, so a known key with a bad value gives one fault, not
  // a second one as an unknown field.
  level.consumed.emplace_back(name);
  pointer = level.pointer + "/" + pointerToken(name);
  return &*it;
}

void FieldReader::visit(std::string_view name, bool& value) {
  std::string at;
  const nlohmann::json* j = take(name, at);
  if (j == nullptr) return;
  if (!j->is_boolean()) return fault(at, "expected true or false, found " + jsonPreview(*j));
  value = j->get<bool>();
}

void FieldReader::visit(std::string_view name, std::int32_t& value) {
  std::string at;
  const nlohmann::json* j = take(name, at);
  if (j == nullptr) return;
  // A number written with a fraction or exponent, such as 3.0, is stored as floating point and is
  // refused here.
  if (!j->is_number_integer()) return fault(at, "expected a whole number, found " + jsonPreview(*j));
  // Large unsigned values are capped before the signed conversion. Without that,
  // 18446744073709551615 would turn into -1 and pass the range check below.
  const auto wide = j->is_number_unsigned() ? static_cast<long long>(std::min<unsigned long long>(
                                                  j->get<unsigned long long>(), std::numeric_limits<long long>::max()))
                                            : j->get<long long>();
  if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
    return fault(at, "number " + jsonPreview(*j) + " does not fit in 32 bits");
  value = static_cast<std::int32_t>(wide);
}

namespace {

// A number field's value: a JSON number, or the text a dump writes for an unlimited value.
std::optional<double> scalarOf(const nlohmann::json& j) {
  if (j.is_number()) return j.get<double>();
  if (j == "Infinity") return std::numeric_limits<double>::infinity();
  if (j == "-Infinity") return -std::numeric_limits<double>::infinity();
  return std::nullopt;
}

}  // namespace

void FieldReader::visit(std::string_view name, float& value) {
  // Starts from the current value, so when the double overload writes nothing, the same float
  // comes back unchanged.
  double wide = value;
  visit(name, wide);
  value = static_cast<float>(wide);
}

void FieldReader::visit(std::string_view name, double& value) {
  std::string at;
  const nlohmann::json* j = take(name, at);
  if (j == nullptr) return;
  const std::optional<double> number = scalarOf(*j);
  if (!number) return fault(at, "expected a number, found " + jsonPreview(*j));
  value = *number;
}

void FieldReader::visit(std::string_view name, std::string& value) {
  std::string at;
  const nlohmann::json* j = take(name, at);
  if (j == nullptr) return;
  if (!j->is_string()) return fault(at, "expected a text, found " + jsonPreview(*j));
  value = j->get<std::string>();
}

template <int N, class V>
void FieldReader::readVector(std::string_view name, V& value) {
  std::string at;
  const nlohmann::json* j = take(name, at);
  if (j == nullptr) return;
  // The whole array is checked before the first write, so a fault never leaves a vector half
  // filled. The infinity texts that single numbers accept are refused here.
  const bool numbers = j->is_array() && j->size() == N &&
                       std::all_of(j->begin(), j->end(), [](const nlohmann::json& e) { return e.is_number(); });
  if (!numbers) return fault(at, "expected an array of " + std::to_string(N) + " numbers, found " + jsonPreview(*j));
  for (int i = 0; i < N; ++i) value[i] = (*j)[static_cast<std::size_t>(i)].template get<float>();
}

void FieldReader::visit(std::string_view name, glm::vec2& value) { readVector<2>(name, value); }
void FieldReader::visit(std::string_view name, glm::vec3& value) { readVector<3>(name, value); }
void FieldReader::visit(std::string_view name, glm::vec4& value) { readVector<4>(name, value); }

void FieldReader::visit(std::string_view name, RefField& value) {
  std::string at;
  const nlohmann::json* j = take(name, at);
  if (j == nullptr) return;
  // An explicit null clears the reference, while a missing key leaves it as it was.
  if (j->is_null()) {
    value.assignObject(nullptr);
    return;
  }
  if (!j->is_string()) return fault(at, "expected a reference (\"#id\" or a path) or null, found " + jsonPreview(*j));
  const std::string text = j->get<std::string>();
  SceneObject* target = resolver_(text);
  if (target == nullptr) return fault(at, "dangling reference \"" + text + "\": no such object in this file");
  if (!value.assignObject(target))
    fault(at, "reference \"" + text + "\" names an object without a " + value.typeName() + " component");
}

bool FieldReader::enterList(std::string_view name, std::size_t& size) {
  std::string at;
  const nlohmann::json* j = take(name, at);
  if (j == nullptr) return false;
  if (!j->is_array()) {
    fault(at, "expected an array, found " + jsonPreview(*j));
    return false;
  }
  // Size is set and a level pushed only on success, so leaveList must be called only after a true
  // result.
  size = j->size();
  levels_.push_back({j, at, {}, 0});
  return true;
}

void FieldReader::leaveList() { levels_.pop_back(); }

bool FieldReader::enterRecord(std::string_view name) {
  std::string at;
  const nlohmann::json* j = take(name, at);
  if (j == nullptr) return false;
  if (!j->is_object()) {
    fault(at, "expected an object, found " + jsonPreview(*j));
    return false;
  }
  levels_.push_back({j, at, {}, 0});
  return true;
}

void FieldReader::leaveRecord() {
  // Reported before the pop, while the record's consumed keys still exist. The ignored keys belong
  // to the component's own object, so none are passed here.
  reportUnknownKeysAt(levels_.back(), "record", {});
  levels_.pop_back();
}

void FieldReader::reportUnknownKeys(const std::string& typeName) {
  // The front level is the component's own object; nested records were already checked as they
  // were left.
  reportUnknownKeysAt(levels_.front(), typeName, ignored_);
}

void FieldReader::reportUnknownKeysAt(const Level& level, const std::string& typeName,
                                      const std::vector<std::string>& ignored) {
  for (const auto& [key, value] : level.node->items()) {
    const bool known = std::find(level.consumed.begin(), level.consumed.end(), key) != level.consumed.end() ||
                       std::find(ignored.begin(), ignored.end(), key) != ignored.end();
    // The key is escaped for the location but shown as written in the message: under "/a", key
    // "b/c" is located at "/a/b~1c".
    if (!known) fault(level.pointer + "/" + pointerToken(key), "unknown field \"" + key + "\" of " + typeName);
  }
}

}  // namespace topple
