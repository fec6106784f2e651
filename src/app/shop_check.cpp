/*
 * Reports what a skins menu and its shop materials lack, one message at a time through a callback,
 * and carries on after a fault so that one pass lists as many as it can. For each shooter kind,
 * listOf walks from the menu to the kind's list, checkSkinList checks the buttons there, and the
 * ids it gathers go on to checkMaterials, which looks for a material for each. A kind whose list
 * can't be reached is reported once and its materials are left unchecked. The boost rows hang from
 * a panel of their own, reached by the same walk.
 */
#include "app/shop_check.h"

#include <algorithm>
#include <set>
#include <vector>

#include "core/scene_contract.h"
#include "core/scene_helpers.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "shop/main_menu.h"

namespace topple::app {
namespace {

namespace tag = contract::tag;
using Fault = std::function<void(std::string)>;

const SceneObject* listOf(const SceneObject& menu, const std::string& panel, const Fault& fault) {
  const SceneObject* at = menu.find(panel);
  if (at == nullptr) {
    fault("the skins menu \"" + menu.path() + "\" needs a child named \"" + panel + "\"");
    return nullptr;
  }
  // Goes down through first children only, so a sibling placed before the list at any level would
  // be followed instead of it.
  for (int level = 0; level < contract::panelListDepth; ++level) {
    const SceneObject* next = at->child(0);
    if (next == nullptr) {
      fault("\"" + at->path() + "\" needs a child 0: a panel's list is its first child's first child's first child");
      return nullptr;
    }
    at = next;
  }
  return at;
}

// Prices and video counts: a negative one would pay the player, or unlock at once.
bool showsCount(const SceneObject* o) {
  const auto* label = o ? o->getComponent<ui::Text>() : nullptr;
  // Text that doesn't read as a number becomes -1 and fails just as a negative one does; "0"
  // passes.
  return label != nullptr && readDecimal(label->text()).value_or(-1) >= 0;
}

// The number of children alone decides which lock this is, so a stray extra child on a coin button
// is reported as a wrong count and its price label isn't looked at.
void checkLock(const SceneObject& button, const Fault& fault) {
  const std::string where = "the locked skin button \"" + button.path() + "\"";
  if (button.childCount() == contract::videoLockChildren) {
    if (!showsCount(button.child(contract::videoRequiredChild)) ||
        !showsCount(button.child(contract::videoWatchedChild)))
      fault(where + " needs labels of the videos required (child 1) and watched (child 3), whole numbers from 0");
    // The count matched above, so this child exists and needs no null test, only its Text.
    if (button.child(contract::videoCaptionChild)->getComponent<ui::Text>() == nullptr)
      fault(where + " needs its caption label as child 2");
  } else if (button.childCount() == contract::coinLockChildren) {
    if (!showsCount(button.child(contract::coinCaptionChild)))
      fault(where + " needs a label of its price, a whole number from 0, as child 0");
  } else {
    fault(where + " needs 2 children (a coin price) or 4 (a video lock), has " + std::to_string(button.childCount()));
  }
}

// The skin ids of a kind's list, each checked once.
std::vector<std::string> checkSkinList(const SceneObject& list, const Fault& fault) {
  std::vector<std::string> ids;
  for (const SceneObject* entry : list.children()) {
    // Without a button there is no name to take an id from, so the entry adds nothing to the ids
    // and the next one is checked.
    const SceneObject* button = entry->child(contract::skinButtonChild);
    if (button == nullptr) {
      fault("the skin entry \"" + entry->path() + "\" needs its button as child 1");
      continue;
    }
    const std::string where = "the skin button \"" + button->path() + "\"";
    if (!readDecimal(button->name())) fault(where + " must be named by its skin id, a decimal number");
    if (std::find(ids.begin(), ids.end(), button->name()) != ids.end()) fault(where + " repeats its list's skin id");
    // Added even when the name was faulted, so the search for its material still runs.
    ids.push_back(button->name());
    if (button->getComponent<ui::Button>() == nullptr) fault(where + " needs a Button");
    const std::string& state = button->tag();
    // Only a skin not yet available carries a lock; the children of the other two states are not
    // looked at.
    if (state == tag::skinNotAvailable) checkLock(*button, fault);
    else if (state != tag::skinAvailable && state != tag::skinSelected)
      fault(where + " must be tagged \"NotAvailable\", \"Available\" or \"SELECTED\"");
  }
  return ids;
}

// Checks the materials both ways: each name must be well formed, and each id must have at least
// one material. Ids are compared with the whole first field, so "12_0_3" serves skin "12" and not
// skin "1". The ids come by value because the starting skin may be added to them.
void checkMaterials(const std::vector<Material>& materials, std::vector<std::string> ids, const std::string& list,
                    const Fault& fault) {
  for (const Material& m : materials) {
    const std::vector<std::string> fields = contract::splitTag(m.name);
    if (fields.size() < 3 || !readDecimal(fields[0]) || !readDecimal(fields[1]) || !readDecimal(fields[2]))
      fault("the shop's " + list + " material \"" + m.name + "\" must be named <skin id>_<u>_<v>, three decimals");
  }
  // Skin "1" is owned from the first run, whether or not the list offers it.
  if (std::find(ids.begin(), ids.end(), "1") == ids.end()) ids.push_back("1");
  for (const std::string& id : ids) {
    const bool found = std::any_of(materials.begin(), materials.end(),
                                   [&](const Material& m) { return contract::splitTag(m.name).front() == id; });
    if (!found) fault("the shop's " + list + " has no material for skin \"" + id + "\"");
  }
}

// More than three rows are accepted, and each one present is checked. A null caption ends the
// condition early, so buy is known to exist by the time its second child is asked for.
void checkBoostRows(const SceneObject& rows, const Fault& fault) {
  if (rows.childCount() < 3) fault("the boost rows \"" + rows.path() + "\" need three rows: speed, speed range, scale");
  for (const SceneObject* row : rows.children()) {
    const SceneObject* buy = row->child(contract::boostBuyButtonChild);
    const SceneObject* caption = buy ? buy->child(contract::boostCaptionChild) : nullptr;
    if (caption == nullptr || caption->getComponent<ui::Text>() == nullptr ||
        buy->child(contract::boostMaxedChild) == nullptr)
      fault("the boost row \"" + row->path() +
            "\" needs a buy button as child 1 with its caption label and a second child");
  }
}

}  // namespace

void checkShop(const SceneObject& skinsMenu, const MainMenu& shop, const Fault& fault) {
  // The position in this table is the kind's number and also its panel's name: panel "0" goes with
  // material_prism, "1" with material_circle, "2" with material_cube. Reordering it would check
  // skins against another kind's materials, and shooterKinds must not exceed its length.
  const std::pair<const char*, const std::vector<Material>*> kinds[] = {{"material_prism", &shop.material_prism},
                                                                        {"material_circle", &shop.material_circle},
                                                                        {"material_cube", &shop.material_cube}};
  for (int kind = 0; kind < contract::shooterKinds; ++kind)
    if (const SceneObject* list = listOf(skinsMenu, std::to_string(kind), fault))
      checkMaterials(*kinds[kind].second, checkSkinList(*list, fault), kinds[kind].first, fault);
  if (const SceneObject* rows = listOf(skinsMenu, contract::boostPanelName, fault)) checkBoostRows(*rows, fault);
}

}  // namespace topple::app
