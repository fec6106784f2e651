#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/field_visitor.h"

namespace topple {

// Writes a component's fields as JSON, for dumps of the running scene. A reference is written
// as the path of the object it points to (null when empty or gone).
class FieldWriter final : public FieldVisitor {
 public:
  FieldWriter();
  nlohmann::json take() { return std::move(levels_.front()); }

  void visit(std::string_view name, bool& value) override { put(name, value); }
  void visit(std::string_view name, std::int32_t& value) override { put(name, value); }
  void visit(std::string_view name, float& value) override { put(name, value); }
  void visit(std::string_view name, double& value) override { put(name, value); }
  void visit(std::string_view name, std::string& value) override { put(name, value); }
  void visit(std::string_view name, glm::vec2& value) override { put(name, {value.x, value.y}); }
  void visit(std::string_view name, glm::vec3& value) override { put(name, {value.x, value.y, value.z}); }
  void visit(std::string_view name, glm::vec4& value) override {
    put(name, {value.x, value.y, value.z, value.w});
  }
  void visit(std::string_view name, RefField& value) override;
  bool enterList(std::string_view name, std::size_t& size) override;
  void leaveList() override;
  bool enterRecord(std::string_view name) override;
  void leaveRecord() override;

 private:
  void put(std::string_view name, nlohmann::json value);

  std::vector<nlohmann::json> levels_;
  std::vector<std::string> names_;
};

}  // namespace topple
