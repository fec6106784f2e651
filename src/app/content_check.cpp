/*
 * Checks scenes against the layout the game's code counts on: objects found by tag or component,
 * children found by index, and the components expected on them. checkContent compares the declared
 * tags, reads the caption font once, then gives checkAll a callback that runs a SceneLayoutCheck
 * on the roots of a file and measures its captions. Problems are gathered as ContentFault entries
 * instead of stopping at the first one, so one pass can report many. contentWarnings takes the
 * same route with the reach check alone.
 */
#include "app/content_check.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/caption_check.h"
#include "app/obstacle_check.h"
#include "app/panel_check.h"
#include "app/reach_check.h"
#include "app/scene_search.h"
#include "app/screen_fit_check.h"
#include "app/shop_check.h"
#include "core/game_manager.h"
#include "core/save_load_cache.h"
#include "core/scene_contract.h"
#include "core/tab_to_start.h"
#include "flow/before_start_level_screen_controller.h"
#include "flow/level_changer.h"
#include "flow/level_complete_banner.h"
#include "platform/animation/animator.h"
#include "platform/draw2d/font_atlas.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "shop/main_menu.h"

namespace topple::app {
namespace {

namespace tag = contract::tag;

std::string tagged(const char* tag) { return std::string("tagged \"") + tag + "\""; }

// Checks one scene. It keeps references to the file name, the roots and the fault list, so it must
// not outlive them; checkContent uses it as a temporary within a single callback.
class SceneLayoutCheck {
 public:
  SceneLayoutCheck(const std::string& file, const std::vector<SceneObject*>& roots, std::vector<ContentFault>& faults)
      : file_(file), roots_(roots), faults_(faults) {}

  // Counts come first, then the details. No later check relies on an earlier one having passed:
  // each finds its objects again, and a missing object is reported by its count while its detail
  // check has nothing to visit.
  void run() {
    // Tag and component must sit on the same object. A GameManager on an untagged object is not
    // counted here, yet forEach below still checks its references.
    checkExactlyOne(tagged(tag::gameManager) + " carrying GameManager", [](SceneObject* o) {
      return o->tag() == tag::gameManager && o->getComponent<GameManager>() != nullptr;
    });
    checkExactlyOne("carrying SaveLoadCache",
                    [](SceneObject* o) { return o->getComponent<SaveLoadCache>() != nullptr; });
    // The game manager calls on these once they have registered with it.
    checkExactlyOne("carrying LevelChanger", [](SceneObject* o) { return o->getComponent<LevelChanger>() != nullptr; });
    checkExactlyOne("carrying BeforeStartLevelScreenController",
                    [](SceneObject* o) { return o->getComponent<BeforeStartLevelScreenController>() != nullptr; });
    // The pointer is null unless exactly one object has the tag, so the children are examined only
    // when it is clear which object is meant.
    if (SceneObject* levels = checkTaggedOnce(tag::levels)) checkLevels(*levels);
    if (SceneObject* muzzle = checkTaggedOnce(tag::muzzle))
      expect(muzzle->childCount() == contract::muzzleOwnChildren,
             "the muzzle \"" + muzzle->path() + "\" needs exactly one child of its own");
    // Only the count matters here, so the returned objects are dropped.
    for (const char* each : {tag::beforeStart, tag::crashScreen, tag::healthBar, tag::finishLine, tag::canvas})
      checkTaggedOnce(each);
    checkCanvas();
    forEach<GameManager>([this](GameManager& gm) { checkGameManager(gm); });
    forEach<BeforeStartLevelScreenController>(
        [this](BeforeStartLevelScreenController& screen) { checkPreLevelScreen(screen); });
    forEach<LevelChanger>([this](LevelChanger& changer) { checkLevelChanger(changer); });
    forEach<LevelChanger>([this](LevelChanger& changer) { checkLevelCompleteBanner(changer); });
    checkObstacles(roots_, [this](std::string message) { fault(message); });
    checkPanels(roots_, [this](std::string message) { fault(message); });
    checkScreenFit(roots_, [this](std::string message) { fault(message); });
  }

 private:
  // Returns the object only when it is the sole match. None or several record a fault with the
  // number found and give nullptr, so callers must test the result before using it.
  SceneObject* checkExactlyOne(const std::string& what, const std::function<bool(SceneObject*)>& wanted) {
    const auto found = findAll(roots_, wanted);
    if (found.size() == 1) return found.front();
    fault("the scene needs exactly one object " + what + ", found " + std::to_string(found.size()));
    return nullptr;
  }

  SceneObject* checkTaggedOnce(const char* wanted) {
    return checkExactlyOne(tagged(wanted), [wanted](SceneObject* o) { return o->tag() == wanted; });
  }

  // A level's name, active flag and tag must all agree with its position. The child at index 2,
  // for example, must be named "2", start inactive and not carry the active-level tag, while the
  // child at index 0 must be active and tagged.
  void checkLevels(SceneObject& levels) {
    if (levels.childCount() == 0) fault("level container \"" + levels.path() + "\" has no levels");
    for (int i = 0; i < levels.childCount(); ++i) {
      SceneObject& level = *levels.child(i);
      const std::string where = "level \"" + level.path() + "\"";
      if (level.name() != std::to_string(i))
        fault(where + " must be named by its index, \"" + std::to_string(i) + "\"");
      if (level.childCount() <= contract::levelBoxesChild) fault(where + " needs its box container as child 0");
      const bool first = i == 0;
      // Comparing with `first` catches both mistakes: level 0 being inactive and a later level
      // being active. The tag test below works the same way.
      if (level.activeSelf() != first)
        fault(where + (first ? " must be active" : " must be inactive: only level 0 starts active"));
      if ((level.tag() == tag::activeLevel) != first)
        fault(where + (first ? " must be " : " must not be ") + tagged(tag::activeLevel));
    }
  }

  // T has to be named at the call, because it cannot be deduced from a lambda passed as a
  // std::function.
  template <class T>
  void forEach(const std::function<void(T&)>& check) {
    // findAll keeps only objects that have the component, so the dereference below never meets
    // null. With duplicates, each object is checked.
    for (SceneObject* o : findAll(roots_, [](SceneObject* o) { return o->getComponent<T>() != nullptr; }))
      check(*o->getComponent<T>());
  }

  // The child at each index in turn, or nullptr (with a fault naming the path) when missing.
  template <class Indices = std::initializer_list<int>>
  SceneObject* childPath(SceneObject* from, const Indices& indices, const std::string& what) {
    SceneObject* at = from;
    for (int index : indices) {
      // A null start gives nullptr without a fault, so an unset reference goes unreported here;
      // callers that require the reference test it themselves.
      if (at == nullptr) return nullptr;
      SceneObject* next = at->child(index);
      if (next == nullptr) {
        // Names the parent where the walk stopped, not the start, so in a path of several indices
        // the message points at the level that lacks a child.
        fault(what + ": \"" + at->path() + "\" has no child " + std::to_string(index));
        return nullptr;
      }
      at = next;
    }
    return at;
  }

  // A null object passes quietly. This lets the result of childPath go straight in: a missing
  // child gives the one fault from childPath and no second one about its component.
  template <class T>
  void expectComponent(SceneObject* o, const char* type, const std::string& what) {
    if (o != nullptr && o->getComponent<T>() == nullptr) fault(what + ": \"" + o->path() + "\" needs a " + type);
  }

  // The message is built by the caller even when the condition holds, so it may only use pointers
  // already known to be set. It records and returns; it does not stop the calling check.
  void expect(bool holds, const std::string& message) {
    if (!holds) fault(message);
  }

  // Where the canvas or the before-start object is missing or duplicated, run has already reported
  // the count, so the child paths are walked only for a single match. Crash screens are checked
  // one by one, however many there are.
  void checkCanvas() {
    auto canvases = findAll(roots_, [](SceneObject* o) { return o->tag() == tag::canvas; });
    if (canvases.size() == 1)
      childPath(canvases.front(), contract::outOfHealthPanelPath,
                "the out-of-health panel is child 0 of child 0 of the canvas's child 1");
    for (SceneObject* crash : findAll(roots_, [](SceneObject* o) { return o->tag() == tag::crashScreen; })) {
      auto* animator = crash->getComponent<animation::Animator>();
      // One matching clip is enough. Without an Animator the flag stays false, so both cases end
      // in the same fault.
      bool flashes = false;
      if (animator != nullptr)
        for (const auto& clip : animator->clips()) flashes |= clip.trigger == contract::crashTrigger;
      expect(flashes, "the crash screen \"" + crash->path() + "\" needs an Animator with a clip started by \"" +
                          contract::crashTrigger + "\"");
    }
    auto beforeStart = findAll(roots_, [](SceneObject* o) { return o->tag() == tag::beforeStart; });
    if (beforeStart.size() == 1)
      childPath(beforeStart.front(), {contract::screenHintChild}, "the object " + tagged(tag::beforeStart));
  }

  void checkGameManager(GameManager& gm) {
    // Looking up the last hidden part is enough: children are numbered without gaps, so a child 7
    // implies a child 6.
    childPath(gm.bsl.get(), {contract::crashHiddenParts.back()},
              "the pre-level screen hides its children 6 and 7 on a crash");
    // A label left unset is accepted; one that is set must carry a Text.
    for (const Ref<SceneObject>* label :
         {&gm.level_text, &gm.level_text2, &gm.coin_text, &gm.diamond_text, &gm.root_coin_text, &gm.root_diamond_text})
      expectComponent<ui::Text>(label->get(), "Text", "a label the game manager writes");
    if (const SceneObject* menu = gm.skinsmenu.get()) checkSkinsMenu(*menu);
  }

  // A scene with a skins menu has the shop that its restore calls.
  void checkSkinsMenu(const SceneObject& menu) {
    // The shop is compared with the menu only when there is exactly one; otherwise the count fault
    // stands alone.
    if (SceneObject* shop = checkExactlyOne("carrying MainMenu (the skins menu's shop)",
                                            [](SceneObject* o) { return o->getComponent<MainMenu>() != nullptr; }))
      checkShop(menu, *shop->getComponent<MainMenu>(), [this](std::string message) { fault(message); });
  }

  void checkPreLevelScreen(BeforeStartLevelScreenController& screen) {
    SceneObject* own = &screen.object();
    childPath(own, {contract::screenIntroChild},
              "the pre-level screen shows child 0 and hides child 1 of its object at start-up");
    childPath(own, {contract::screenHintChild}, "the pre-level screen's object hides child 2 when play starts");
    expectComponent<ui::Image>(childPath(own, {contract::screenPanelsChild, contract::keepGoingPanel},
                                         "a level change whitens the image on child 2 of its child 0"),
                               "Image", "the keep-going button");
    // menuPanelsEnd is one past the last panel, so the index before it is the highest one needed,
    // and finding it proves the lower ones exist.
    childPath(own, {contract::screenPanelsChild, contract::menuPanelsEnd - 1},
              "the menu form shows children 3 to 5 of the screen's child 0");
    expectComponent<ui::Text>(childPath(screen.counter_button.get(), {contract::counterLabelChild}, "the countdown"),
                              "Text", "the countdown's label");
    expectComponent<ui::Image>(screen.keepgoin_button.get(), "Image", "the keep-going button");
    for (const Ref<SceneObject>* reward : {&screen.getreward_coin, &screen.getreward_diamond}) {
      // childPath says nothing about a null start, so the reference itself is tested here. An
      // unset button then gives this fault and no further one about its label.
      expect(static_cast<bool>(*reward),
             "the pre-level screen needs its reward buttons (getreward_coin, getreward_diamond)");
      expectComponent<ui::Text>(childPath(reward->get(), {contract::rewardLabelChild}, "a reward button's label"),
                                "Text", "a reward button's label");
    }
    expect(static_cast<bool>(screen.tts), "the pre-level screen needs its tap-to-start screen (tts)");
    // The child index of a tab is its shooter kind, so each kind is looked up separately and each
    // missing tab or Toggle gets its own fault.
    if (SceneObject* tabs = childPath(screen.SkinsUI.get(), {contract::kindTabsChild},
                                      "the skins screen keeps its kind tabs in child 1"))
      for (int kind = 0; kind < contract::shooterKinds; ++kind)
        expectComponent<ui::Toggle>(childPath(tabs, {kind}, "the skins screen's kind tabs"), "Toggle", "a kind tab");
  }

  void checkLevelChanger(LevelChanger& changer) {
    auto* animator = changer.animator.get();
    // Trigger and event must belong to the same clip. A fade-out clip without the event, or the
    // event on a clip with another trigger, does not count.
    bool fades = false;
    if (animator != nullptr)
      for (const auto& clip : animator->clips())
        for (const auto& event : clip.events)
          fades |= clip.trigger == contract::fadeOutTrigger && event.operation == contract::fadeCompleteOperation;
    expect(fades, std::string("the level changer's animator needs a clip started by \"") + contract::fadeOutTrigger +
                      "\" whose event calls " + contract::fadeCompleteOperation);
    // Only presence is tested, with one fault for each unset reference.
    for (const Ref<SceneObject>* needed :
         {&changer.finishline, &changer.maincam, &changer.sign_pos, &changer.karakter, &changer.levels,
          &changer.temp_cubes, &changer.finish_line, &changer.start_line, &changer.control_line})
      expect(static_cast<bool>(*needed), "the level changer is missing one of its scene references");
  }

  void checkLevelCompleteBanner(LevelChanger& changer) {
    LevelCompleteBanner* banner = changer.banner.get();
    expect(banner != nullptr, "the level changer needs its level-complete banner (banner)");
    // expect only records the fault, so this return is what keeps the null banner from being
    // dereferenced below.
    if (banner == nullptr) return;
    for (int label : {contract::levelCompleteCoinsChild, contract::levelCompleteDiamondsChild})
      expectComponent<ui::Text>(childPath(&banner->object(), {contract::levelCompleteBannerChild, label},
                                          "the level-complete banner shows what the level paid"),
                                "Text", "a label of the level-complete banner");
  }

  // The middle field, which the tag check fills with "/tags", stays empty: a layout fault names
  // its object in the message.
  void fault(const std::string& message) { faults_.push_back({file_, "", message}); }

  const std::string& file_;
  const std::vector<SceneObject*>& roots_;
  std::vector<ContentFault>& faults_;
};

// The game's font, to measure the captions with; a fault when it cannot be read.
std::optional<ui::FontAtlas> captionFont(const AssetLibrary& library, std::vector<ContentFault>& faults) {
  // An unreadable font becomes one fault and an empty result, so checkContent leaves out the
  // caption check but still checks the layout. Exceptions other than std::runtime_error pass
  // through.
  try {
    return ui::FontAtlas(library.root() / ui::gameFontFile);
  } catch (const std::runtime_error& e) {
    faults.push_back({ui::gameFontFile, "", std::string("the captions cannot be measured: ") + e.what()});
    return std::nullopt;
  }
}

}  // namespace

std::vector<ContentFault> checkContent(const AssetLibrary& library) {
  std::vector<ContentFault> faults;
  // The game looks these tags up or assigns them, whether or not a scene carries them yet.
  for (const char* each : contract::gameTags)
    if (!library.isTagDeclared(each))
      faults.push_back({"tags.json", "/tags", "the game's tag \"" + std::string(each) + "\" is not declared"});
  // Loaded before checkAll so that the callbacks share one atlas and a font failure is reported
  // once, not once for each file.
  const std::optional<ui::FontAtlas> font = captionFont(library, faults);
  std::vector<ContentFault> more = library.checkAll(
      [&font](const std::string& file, const std::vector<SceneObject*>& roots, std::vector<ContentFault>& found) {
        SceneLayoutCheck(file, roots, found).run();
        if (font)
          checkCaptions(roots, *font, [&](std::string message) { found.push_back({file, "", std::move(message)}); });
      });
  faults.insert(faults.end(), more.begin(), more.end());
  return faults;
}

// Kept apart from checkContent because GameSession refuses to start on any fault from there; what
// is found here does not stop a session.
std::vector<ContentFault> contentWarnings(const AssetLibrary& library) {
  return library.checkAll(
      [](const std::string& file, const std::vector<SceneObject*>& roots, std::vector<ContentFault>& found) {
        checkReach(roots, [&](std::string message) { found.push_back({file, "", std::move(message)}); });
      });
}

}  // namespace topple::app
