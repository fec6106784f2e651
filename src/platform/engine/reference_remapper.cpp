/*
 * Walks the fields of every copied component with a visitor that acts on references alone. A
 * reference whose target is a key of the map is moved to the mapped copy; plain values pass
 * through unchanged.
 */
#include "platform/engine/reference_remapper.h"

#include "platform/engine/field_visitor.h"

namespace topple {
namespace {

class ReferenceRemapper final : public FieldVisitor {
 public:
  explicit ReferenceRemapper(const std::unordered_map<const EngineObject*, EngineObject*>& copies) : copies_(copies) {}

  void visit(std::string_view, bool&) override {}
  void visit(std::string_view, std::int32_t&) override {}
  void visit(std::string_view, float&) override {}
  void visit(std::string_view, double&) override {}
  void visit(std::string_view, std::string&) override {}
  void visit(std::string_view, glm::vec2&) override {}
  void visit(std::string_view, glm::vec3&) override {}
  void visit(std::string_view, glm::vec4&) override {}
  void visit(std::string_view, RefField& ref) override {
    // A target outside the copied tree is not a key, so that reference stays as it is.
    auto it = copies_.find(ref.target());
    if (it != copies_.end()) ref.assignExact(it->second);
  }
  // The size is left alone, so the visitor's resize keeps every element and nested references are
  // reached.
  bool enterList(std::string_view, std::size_t&) override { return true; }
  void leaveList() override {}
  bool enterRecord(std::string_view) override { return true; }
  void leaveRecord() override {}

 private:
  const std::unordered_map<const EngineObject*, EngineObject*>& copies_;
};

}  // namespace

void remapReferences(const std::unordered_map<const EngineObject*, EngineObject*>& copies) {
  ReferenceRemapper remapper(copies);
  // Copied scene objects fail the cast and are skipped.
  for (const auto& [original, copy] : copies)
    if (auto* component = dynamic_cast<Component*>(copy)) component->visitFields(remapper);
}

}  // namespace topple
