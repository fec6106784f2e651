#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/field_visitor.h"

namespace topple {

// Writes a component's fields as JSON, for dumps of the running scene. A reference is written
// as the path of the object it points to (null when empty or gone).
class FieldWriter final : public FieldVisitor {
 public:
  // A float as the shortest decimal that reads back as the same float (0.1, not
  // 0.10000000149011612), so dumps are easy to read and to compare.
  static double readable(float value);
  template <int N>
  static nlohmann::json readable(const glm::vec<N, float>& value) {
    nlohmann::json out = nlohmann::json::array();
    for (int i = 0; i < N; ++i) out.push_back(readable(value[i]));
    return out;
  }

  // A number field; JSON has no infinity, so an unlimited value (a joint that never breaks) is
  // written as the text "Infinity" or "-Infinity", which the reader takes back.
  static nlohmann::json scalar(double value);

  FieldWriter();
  nlohmann::json take() { return std::move(levels_.front()); }

  void visit(std::string_view name, bool& value) override { put(name, value); }
  void visit(std::string_view name, std::int32_t& value) override { put(name, value); }
  void visit(std::string_view name, float& value) override { put(name, scalar(readable(value))); }
  void visit(std::string_view name, double& value) override { put(name, scalar(value)); }
  void visit(std::string_view name, std::string& value) override { put(name, value); }
  void visit(std::string_view name, glm::vec2& value) override { put(name, readable(value)); }
  void visit(std::string_view name, glm::vec3& value) override { put(name, readable(value)); }
  void visit(std::string_view name, glm::vec4& value) override { put(name, readable(value)); }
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
