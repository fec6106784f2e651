/*
 * Turns a walk over a component's fields into one JSON object, built on a stack of unfinished
 * containers. Scalars and references go into the top container. Entering a list or record pushes a
 * new one, and leaving it moves the finished value into the container below, under the name saved
 * on entry.
 */
#include "platform/engine/field_writer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/base/std_compat.h"

namespace topple {

double FieldWriter::readable(float value) {
  if (!std::isfinite(value)) return value;
  // The last byte stays free for the terminator that strtod needs.
  char text[32];
  *compat::toChars(text, text + sizeof text - 1, value).ptr = '\0';
  const double shortest = std::strtod(text, nullptr);
  return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

nlohmann::json FieldWriter::scalar(double value) {
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return value;
}

FieldWriter::FieldWriter() { levels_.push_back(nlohmann::json::object()); }

void FieldWriter::put(std::string_view name, nlohmann::json value) {
  nlohmann::json& level = levels_.back();
  // Elements of a list arrive with an empty name, so only objects use it.
  if (level.is_array()) level.push_back(std::move(value));
  else level[std::string(name)] = std::move(value);
}

void FieldWriter::visit(std::string_view name, RefField& value) {
  SceneObject* target = value.targetObject();
  put(name, target ? nlohmann::json(target->path()) : nlohmann::json(nullptr));
}

bool FieldWriter::enterList(std::string_view name, std::size_t&) {
  names_.emplace_back(name);
  levels_.push_back(nlohmann::json::array());
  return true;
}

bool FieldWriter::enterRecord(std::string_view name) {
  names_.emplace_back(name);
  levels_.push_back(nlohmann::json::object());
  return true;
}

void FieldWriter::leaveList() {
  nlohmann::json done = std::move(levels_.back());
  levels_.pop_back();
  put(names_.back(), std::move(done));
  names_.pop_back();
}

// Both kinds close alike, because entering either pushes one name and one level.
void FieldWriter::leaveRecord() { leaveList(); }

}  // namespace topple
