#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/content_error.h"
#include "platform/engine/field_visitor.h"

namespace topple {

// Reads a component's fields from its JSON object in a content file. Fields the file leaves
// out keep their defaults; a value of the wrong type, a reference that resolves to nothing, or a
// key that names no field is recorded as a fault (the reader goes on, so one pass finds all).
class FieldReader final : public FieldVisitor {
 public:
  // Resolves a reference text ("#id" or a path) to an object of the same file, or nullptr.
  using Resolver = std::function<SceneObject*(const std::string&)>;

  FieldReader(const nlohmann::json& fields, std::string file, std::string pointer, Resolver resolver,
              std::vector<ContentFault>& faults);

  // Keys that are not fields of the component (such as "type") and must not be reported.
  void ignoreKeys(std::vector<std::string> keys) { ignored_ = std::move(keys); }
  // Call after visitFields: reports every key that no field consumed.
  void reportUnknownKeys(const std::string& typeName);

  void visit(std::string_view name, bool& value) override;
  void visit(std::string_view name, std::int32_t& value) override;
  void visit(std::string_view name, float& value) override;
  void visit(std::string_view name, double& value) override;
  void visit(std::string_view name, std::string& value) override;
  void visit(std::string_view name, glm::vec2& value) override;
  void visit(std::string_view name, glm::vec3& value) override;
  void visit(std::string_view name, glm::vec4& value) override;
  void visit(std::string_view name, RefField& value) override;
  bool enterList(std::string_view name, std::size_t& size) override;
  void leaveList() override;
  bool enterRecord(std::string_view name) override;
  void leaveRecord() override;

 private:
  struct Level {
    const nlohmann::json* node;
    std::string pointer;
    std::vector<std::string> consumed;  // for objects
    std::size_t nextIndex = 0;          // for arrays
  };

  // The value for `name` at the current level (the next element inside a list), or nullptr
  // when the file does not give it. Sets `pointer` to where it is.
  const nlohmann::json* take(std::string_view name, std::string& pointer);
  void fault(const std::string& pointer, const std::string& message);
  template <int N, class V>
  void readVector(std::string_view name, V& value);
  void reportUnknownKeysAt(const Level& level, const std::string& typeName, const std::vector<std::string>& ignored);

  std::string file_;
  Resolver resolver_;
  std::vector<ContentFault>& faults_;
  std::vector<Level> levels_;
  std::vector<std::string> ignored_;
};

// Escapes a key for use in a JSON pointer.
std::string pointerToken(std::string_view key);

}  // namespace topple
