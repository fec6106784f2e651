/*
 * Finds the lists and labels of the skins menu and builds the texts shown in them. The lookups
 * tolerate missing objects by giving nullptr or 0, and the setters then change nothing. Both boost
 * captions put their numbers through formatNumber, which decides between whole digits and a short
 * decimal.
 */
#include "core/skins_menu.h"

#include <charconv>
#include <cmath>

#include "core/scene_contract.h"
#include "core/scene_helpers.h"
#include "platform/base/std_compat.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace topple::skins_menu {
namespace {

// Centred across the button: element positions are from the parent's centre here.
constexpr glm::vec3 ownedCaptionPosition{0.0f, -2.6f, 0.0f};

}  // namespace

SceneObject* listOf(const Ref<SceneObject>& skinsMenu, std::string_view panel) {
  SceneObject* menu = skinsMenu.get();
  SceneObject* at = menu ? menu->find(panel) : nullptr;
  // Takes the first child three times, starting from the panel; a null on the way ends the walk
  // and is what the caller gets.
  for (int level = 0; at != nullptr && level < contract::panelListDepth; ++level) at = at->child(0);
  return at;
}

// The object's own label wins, whether or not the object is active; an inactive child is skipped
// together with everything below it.
ui::Text* firstLabel(SceneObject& object) {
  if (auto* label = object.getComponent<ui::Text>()) return label;
  for (SceneObject* child : object.children())
    if (child->activeSelf())
      if (ui::Text* label = firstLabel(*child)) return label;
  return nullptr;
}

void showOwnedCaption(SceneObject* caption, std::string text) {
  if (caption == nullptr) return;
  if (auto* rect = caption->getComponent<ui::RectTransform>()) rect->setSize(ownedCaptionSize);
  caption->setLocalPosition(ownedCaptionPosition);
  if (auto* label = caption->getComponent<ui::Text>()) {
    label->setFontSize(ownedCaptionFont);
    label->setText(std::move(text));
  }
}

void setText(SceneObject* object, std::string text) {
  if (auto* label = object ? object->getComponent<ui::Text>() : nullptr) label->setText(std::move(text));
}

int labelNumber(SceneObject* object) {
  const auto* label = object ? object->getComponent<ui::Text>() : nullptr;
  // The whole text has to be a number, so a caption such as "10 5X" counts as 0.
  return label ? readDecimal(label->text()).value_or(0) : 0;
}

std::string formatNumber(double value) {
  // The finite test and the 1e15 limit keep the cast to long long in range, where an overflow
  // would be undefined.
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
    return std::to_string(static_cast<long long>(value));
  char buffer[32];
  // The numbers come from the float records of the boost files: their shortest float text.
  const auto result = compat::toChars(buffer, buffer + sizeof buffer, static_cast<float>(value));
  return std::string(buffer, result.ptr);
}

std::string startUpBoostCaption(double level) {
  // Level 2 gives (2 + 1) * 10 = 30 and 5 - 2 = 3, so "30 3X".
  return formatNumber((level + 1) * boostPrice) + " " + formatNumber(contract::boostMaxLevel - level) + "X";
}

std::string purchasedBoostCaption(double level) {
  return formatNumber(level * boostPrice + boostPrice) + " - " + formatNumber(contract::boostMaxLevel - level) + "X";
}

}  // namespace topple::skins_menu
