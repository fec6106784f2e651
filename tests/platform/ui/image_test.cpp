/*
 * Checks the range and defaults of Image, and the field names under which components show
 * themselves to a reader. The fill amount is driven by two routes, its setter and a visitor that
 * writes through a reference, and has to end within 0 to 1 on both. The same visitor,
 * FieldRecorder, serves the last test, which creates components from the registry by type name and
 * compares the paths they show, order included.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "ui_test_fixture.h"

namespace topple::ui {
namespace {

// Plays the part of a file reader: records the path of every field it is shown, gives every
// list one element so that records inside lists show their fields too, and writes `floatValue`
// into every float.
class FieldRecorder final : public FieldVisitor {
 public:
  explicit FieldRecorder(float floatValue = 0.0f) : floatValue_(floatValue) {}

  void visit(std::string_view name, bool&) override { record(name); }
  void visit(std::string_view name, std::int32_t&) override { record(name); }
  void visit(std::string_view name, float& value) override {
    record(name);
    value = floatValue_;
  }
  void visit(std::string_view name, double&) override { record(name); }
  void visit(std::string_view name, std::string&) override { record(name); }
  void visit(std::string_view name, glm::vec2&) override { record(name); }
  void visit(std::string_view name, glm::vec3&) override { record(name); }
  void visit(std::string_view name, glm::vec4&) override { record(name); }
  void visit(std::string_view name, RefField&) override { record(name); }
  bool enterList(std::string_view name, std::size_t& size) override {
    scope_.emplace_back(name);
    size = 1;
    return true;
  }
  void leaveList() override { scope_.pop_back(); }
  bool enterRecord(std::string_view name) override {
    // A nameless record adds nothing to the path: target in such a record under the list onClick
    // comes out as onClick/target.
    if (!name.empty()) scope_.emplace_back(name);
    // Notes for each open record whether it pushed a scope, so that leaveRecord pops only what was
    // pushed. Popping for a nameless record would take the enclosing list's name off the path.
    recordDepth_.push_back(!name.empty());
    return true;
  }
  void leaveRecord() override {
    if (recordDepth_.back()) scope_.pop_back();
    recordDepth_.pop_back();
  }

  std::vector<std::string> names;

 private:
  // Joins the open scopes outermost first, so kind inside argument inside onClick is recorded as
  // onClick/argument/kind.
  void record(std::string_view name) {
    std::string path;
    for (const std::string& s : scope_) path += s + "/";
    names.push_back(path + std::string(name));
  }

  float floatValue_;
  std::vector<std::string> scope_;
  std::vector<bool> recordDepth_;
};

TEST(ImageTest, FillAmountIsClampedByTheSetter) {
  // Ordered comparisons with NaN are false, so a clamp made of plain less-than tests can let it
  // through; the last row demands 0 for it.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float given, kept;
  } cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {3.0f, 1.0f}, {nan, 0.0f}};
  for (const auto& c : cases) {
    Image image;
    image.setFillAmount(c.given);
    EXPECT_EQ(image.fillAmount(), c.kept) << "given " << c.given;
  }
}

TEST(ImageTest, FillAmountWrittenByAReaderIsClamped) {
  Image image;
  FieldRecorder reader(7.5f);
  // The reader gets only a float reference and cannot call setFillAmount, so the limit has to hold
  // on this route as well: 7.5 reads back as 1, and -2 below as 0.
  image.visitFields(reader);
  EXPECT_EQ(image.fillAmount(), 1.0f);

  FieldRecorder negative(-2.0f);
  image.visitFields(negative);
  EXPECT_EQ(image.fillAmount(), 0.0f);
}

TEST(ImageTest, DefaultsAreOpaqueWhiteAndFull) {
  Image image;
  EXPECT_EQ(image.color(), glm::vec4(1.0f));
  EXPECT_EQ(image.fillAmount(), 1.0f);
  EXPECT_EQ(Text().color(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

// The names scene files use; the binding record's shape is part of it.
TEST(UiFieldsTest, ComponentsExposeTheirFileFields) {
  const std::vector<std::string> bindingFields = {"target",        "component",    "operation",      "argument/kind",
                                                  "argument/bool", "argument/int", "argument/float", "argument/string"};
  auto inList = [&](const std::string& list) {
    std::vector<std::string> names;
    for (const std::string& f : bindingFields) names.push_back(list + "/" + f);
    return names;
  };
  auto concat = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<std::string> tints = {"interactable", "normalColor", "pressedColor", "disabledColor"};
  const struct {
    const char* type;
    std::vector<std::string> fields;
  } cases[] = {
      {"RectTransform", {"size", "anchor"}},
      {"Canvas", {"sortOrder"}},
      {"Text", {"text", "fontSize", "color", "alignment"}},
      {"Image", {"color", "fillAmount", "texture", "touchTarget"}},
      {"Button", concat(tints, inList("onClick"))},
      {"Toggle", concat(concat(tints, {"isOn", "group", "graphic"}), inList("onValueChanged"))},
  };
  for (const auto& c : cases) {
    const ComponentType* type = ComponentRegistry::instance().find(c.type);
    ASSERT_NE(type, nullptr) << c.type;
    auto component = type->create();
    // A new recorder for each type, since names only grows and would carry one component's fields
    // into the next comparison.
    FieldRecorder recorder;
    component->visitFields(recorder);
    EXPECT_EQ(recorder.names, c.fields) << c.type;
  }
}

}  // namespace
}  // namespace topple::ui
