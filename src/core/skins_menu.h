#pragma once

#include <array>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/engine/engine_object.h"

namespace topple {

class SceneObject;

namespace ui {
class Text;
}

// The walks and captions of the skins menu that the restore at start-up and the shop share
// (layout in core/scene_contract.h).
namespace skins_menu {

// The list container of the panel named `panel` under the skins menu; nullptr when the layout
// is not there.
SceneObject* listOf(const Ref<SceneObject>& skinsMenu, std::string_view panel);
// The first text label of `object` and its active descendants, depth-first in child order.
ui::Text* firstLabel(SceneObject& object);
// An owned skin's caption: "Select" or "Selected" at the owned caption's size, place and font.
void showOwnedCaption(SceneObject* caption, std::string text);
void setText(SceneObject* object, std::string text);
// The integer a label shows; 0 when it shows none.
int labelNumber(SceneObject* object);
// A number as the shop shows it: digits only when whole, else the shortest exact decimal.
std::string formatNumber(double value);

// The three shot upgrades, in the order of the boost panel's rows.
struct BoostUpgrade {
  const char* key;
  // Added to a kind's value per level (in double precision, stored as a 32-bit float).
  double step;
  const char* maxedByPurchase;
  const char* maxedAtStartUp;
};
inline constexpr std::array<BoostUpgrade, 3> boostUpgrades = {
    {{"speed", 0.1, "Max Speed!", "Max Speed"},
     {"speed_range", -0.05, "Max Speed Range!", "Max Speed Range"},
     {"scale", 0.02, "Max Size!", "Max Size"}}};
inline constexpr int boostPrice = 10;

// A boost caption below the maximum: at start-up the price of the next level and the levels
// left ("10 5X" at level 0), after a purchase that reached `level` the next price, a dash and
// the levels left ("20 - 4X" after the first).
std::string startUpBoostCaption(double level);
std::string purchasedBoostCaption(double level);

inline constexpr const char* selectCaption = "Select";
inline constexpr const char* selectedCaption = "Selected";
// What showOwnedCaption gives the caption of a skin that becomes owned.
inline constexpr glm::vec2 ownedCaptionSize{200.0f, 80.0f};
inline constexpr int ownedCaptionFont = 30;

}  // namespace skins_menu
}  // namespace topple
