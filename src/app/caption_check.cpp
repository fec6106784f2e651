/*
 * Gathers the texts that the game's code may write on the labels of a scene and reports each one
 * that overflows its element. The add functions walk from the game manager and the shop to their
 * labels and fill one map, keyed by label object, with strings and any size or font that comes
 * with them. Only then does `checkCaptions` visit the objects that hold a text and measure the
 * label's own text and the gathered ones. The map keeps plain pointers into the scene, so the
 * scene must stay alive and unchanged through the whole check.
 */
#include "app/caption_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>

#include "app/scene_search.h"
#include "core/game_manager.h"
#include "core/scene_contract.h"
#include "core/skins_menu.h"
#include "platform/draw2d/font_atlas.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "shop/main_menu.h"

namespace topple::app {
namespace {

// A text the label may show, and the size and font the code gives the label when it shows it
// (none: the label's own).
struct Shown {
  std::string text;
  // In the element's own units, like the rectangle it replaces; `measure` applies the screen scale
  // to either.
  std::optional<glm::vec2> size;
  std::optional<int> font;
};

using Texts = std::map<const SceneObject*, std::vector<Shown>>;

bool operator==(const Shown& a, const Shown& b) { return a.text == b.text && a.size == b.size && a.font == b.font; }

// A label that the code reaches two ways (the shop's caption fields are the boost rows' labels)
// is measured once for each text.
void add(Texts& texts, const SceneObject* label, Shown shown) {
  // Callers pass on what a reference or a child lookup gave them without testing it, so a label
  // the scene lacks is dropped here.
  if (label == nullptr) return;
  std::vector<Shown>& shownOn = texts[label];
  // The whole entry is compared, so the same text at another size or font is kept and measured as
  // well.
  if (std::find(shownOn.begin(), shownOn.end(), shown) == shownOn.end()) shownOn.push_back(std::move(shown));
}

// A panel's list of the skins menu: its first child's first child's first child.
const SceneObject* listOf(const SceneObject& menu, const std::string& panel) {
  const SceneObject* at = menu.find(panel);
  // The walk stops at the first step that yields null, and the caller then skips the panel.
  for (int level = 0; at != nullptr && level < contract::panelListDepth; ++level) at = at->child(0);
  return at;
}

// A purchase leads to level 1 at the lowest, so only the start-up captions include level 0, and
// the maximum level has its own two texts. With a maximum of 3 that makes start-up captions 0, 1,
// 2, purchased captions 1, 2 and both maximum forms: seven entries at most.
void addBoostCaptions(Texts& texts, const SceneObject* label, const skins_menu::BoostUpgrade& upgrade) {
  for (int level = 0; level < contract::boostMaxLevel; ++level)
    add(texts, label, {skins_menu::startUpBoostCaption(level), {}, {}});
  for (int level = 1; level < contract::boostMaxLevel; ++level)
    add(texts, label, {skins_menu::purchasedBoostCaption(level), {}, {}});
  add(texts, label, {upgrade.maxedByPurchase, {}, {}});
  add(texts, label, {upgrade.maxedAtStartUp, {}, {}});
}

// The caption a locked skin button keeps once the skin is owned, by its lock layout.
const SceneObject* keptCaption(const SceneObject& button) {
  // The number of children tells the two lock layouts apart; a button with any other count gives
  // null, which `add` ignores.
  if (button.childCount() == contract::videoLockChildren) return button.child(contract::videoCaptionChild);
  if (button.childCount() == contract::coinLockChildren) return button.child(contract::coinCaptionChild);
  return nullptr;
}

void addSkinCaptions(Texts& texts, const SceneObject& list) {
  for (const SceneObject* entry : list.children()) {
    const SceneObject* button = entry->child(contract::skinButtonChild);
    if (button == nullptr) continue;
    // Both captions are measured at the owned size and font, not at what the label has in the
    // scene, as the switch to owned changes all three together.
    for (const char* caption : {skins_menu::selectCaption, skins_menu::selectedCaption})
      add(texts, keptCaption(*button), {caption, skins_menu::ownedCaptionSize, skins_menu::ownedCaptionFont});
  }
}

void addShopCaptions(Texts& texts, const SceneObject& menu) {
  // The skin panels are found by their kind's number written as text: "0", "1" and so on.
  for (int kind = 0; kind < contract::shooterKinds; ++kind)
    if (const SceneObject* list = listOf(menu, std::to_string(kind))) addSkinCaptions(texts, *list);
  const SceneObject* rows = listOf(menu, contract::boostPanelName);
  for (int row = 0; rows != nullptr && row < rows->childCount(); ++row) {
    // Rows are paired with upgrades by position, so a row past the end of the table has no
    // captions to look up.
    if (row >= static_cast<int>(skins_menu::boostUpgrades.size())) break;
    const SceneObject* buy = rows->child(row)->child(contract::boostBuyButtonChild);
    addBoostCaptions(texts, buy ? buy->child(contract::boostCaptionChild) : nullptr, skins_menu::boostUpgrades[row]);
  }
}

// The widest total a save file holds.
const std::string widestTotal = std::to_string(std::numeric_limits<std::int32_t>::max());

void addGameManagerTexts(Texts& texts, const GameManager& gm, int levelCount) {
  // Levels count from 1, so a scene with 12 levels adds "LEVEL 1" to "LEVEL 12" on both labels,
  // and one without levels adds nothing.
  for (const Ref<SceneObject>* label : {&gm.level_text, &gm.level_text2})
    for (int level = 1; level <= levelCount; ++level)
      add(texts, label->get(), {"LEVEL " + std::to_string(level), {}, {}});
  for (const Ref<SceneObject>* label : {&gm.coin_text, &gm.diamond_text, &gm.root_coin_text, &gm.root_diamond_text})
    add(texts, label->get(), {widestTotal, {}, {}});
  if (const SceneObject* menu = gm.skinsmenu.get()) addShopCaptions(texts, *menu);
}

void addShopTexts(Texts& texts, const MainMenu& shop) {
  for (const Ref<SceneObject>* label : {&shop.go_coin_text, &shop.root_diamond_text})
    add(texts, label->get(), {widestTotal, {}, {}});
  // Each field is paired with the upgrade at the same index, so this order must follow
  // `boostUpgrades` and the list must be at least as long.
  const Ref<SceneObject>* captions[] = {&shop.speed_button_text, &shop.speed_range_button_text,
                                        &shop.scale_button_text};
  for (std::size_t i = 0; i < skins_menu::boostUpgrades.size(); ++i)
    addBoostCaptions(texts, captions[i]->get(), skins_menu::boostUpgrades[i]);
}

// Rounded for the message only: a text 100.4 wide in a box of 100 is a fault, yet both print as
// 100.
std::string pixels(float value) { return std::to_string(static_cast<long>(std::lround(value))); }

void measure(const SceneObject& object, const ui::Text& label, const Shown& shown, const ui::FontAtlas& font,
             const std::function<void(std::string)>& fault) {
  const auto* rect = object.getComponent<ui::RectTransform>();
  if (rect == nullptr || shown.text.empty()) return;
  // A mirrored element has a negative scale, which would make its box negative and every text too
  // large for it.
  const glm::vec2 scale = glm::abs(rect->screenPlacement().scale);
  const glm::vec2 box = shown.size.value_or(rect->size()) * scale;
  // The vertical scale alone sets the glyph size, and line widths follow from it; the horizontal
  // scale changes only the box.
  const float pixelHeight = static_cast<float>(shown.font.value_or(label.fontSize())) * scale.y;
  float widest = 0.0f;
  int lines = 0;
  // The bound includes the text's length so that an empty line after a final newline still counts.
  // For "AB\nC" the starts are 0 and 3, then 5 ends the loop with two lines.
  for (std::size_t start = 0; start <= shown.text.size(); ++lines) {
    const std::size_t end = std::min(shown.text.find('\n', start), shown.text.size());
    widest = std::max(widest, font.lineWidth(std::string_view(shown.text).substr(start, end - start), pixelHeight));
    start = end + 1;
  }
  // The first line takes the full font height and each further one adds a line spacing, so a
  // single line adds none.
  const float tall = pixelHeight + static_cast<float>(lines - 1) * font.lineSpacing(pixelHeight);
  if (widest <= box.x && tall <= box.y) return;
  fault("the label \"" + object.path() + "\" showing \"" + shown.text + "\" takes " + pixels(widest) + " x " +
        pixels(tall) + " px at font size " + std::to_string(shown.font.value_or(label.fontSize())) +
        ", more than its element's " + pixels(box.x) + " x " + pixels(box.y));
}

}  // namespace

void checkCaptions(const std::vector<SceneObject*>& roots, const ui::FontAtlas& font,
                   const std::function<void(std::string)>& fault) {
  Texts texts;
  const auto levels = findAll(roots, [](SceneObject* o) { return o->tag() == contract::tag::levels; });
  // The first object with the levels tag holds one child per level; without such an object the
  // count is 0 and no level text is added.
  const int levelCount = levels.empty() ? 0 : levels.front()->childCount();
  for (SceneObject* o : findAll(roots, [](SceneObject* o) { return o->getComponent<GameManager>() != nullptr; }))
    addGameManagerTexts(texts, *o->getComponent<GameManager>(), levelCount);
  for (SceneObject* o : findAll(roots, [](SceneObject* o) { return o->getComponent<MainMenu>() != nullptr; }))
    addShopTexts(texts, *o->getComponent<MainMenu>());
  for (SceneObject* o : findAll(roots, [](SceneObject* o) { return o->getComponent<ui::Text>() != nullptr; })) {
    const auto& label = *o->getComponent<ui::Text>();
    measure(*o, label, {label.text(), {}, {}}, font, fault);
    // A label nobody writes on gets an empty list here. Texts gathered for an object without a
    // text component are not measured, since this loop never reaches it.
    for (const Shown& shown : texts[o]) measure(*o, label, shown, font, fault);
  }
}

}  // namespace topple::app
