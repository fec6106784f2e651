// The screen's lifecycle and its panel moves; the continue countdown, the timed rewards and the
// shooter build each have a file of their own beside this one.
#include "flow/before_start_level_screen_controller.h"

#include "core/game_manager.h"
#include "core/scene_contract.h"
#include "core/scene_helpers.h"
#include "core/tab_to_start.h"
#include "flow/level_changer.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "shooting/fire.h"
#include "shooting/shooter_controller.h"

namespace topple {
namespace {

using Screen = BeforeStartLevelScreenController;
// Each operation is registered under a string of its own, so renaming a method here leaves the
// registered name as it was.
const auto registration = ComponentRegistration<Screen>("BeforeStartLevelScreenController")
                              .operation("ButtonGo", &Screen::ButtonGo)
                              .operation("restrt", &Screen::restrt)
                              .operation("keep_goin", &Screen::keep_goin)
                              .operation("get_ad_con", &Screen::get_ad_con)
                              .operation("get_aim", &Screen::get_aim)
                              .operation("get_ad_aim", &Screen::get_ad_aim)
                              .operation("SetActiveHometoSkin", &Screen::SetActiveHometoSkin)
                              .operation("SetActiveSkintoHome", &Screen::SetActiveSkintoHome)
                              .operation("GetRewardCoin", &Screen::GetRewardCoin)
                              .operation("GetRewardDiamond", &Screen::GetRewardDiamond)
                              .operation("get_ad_coin", &Screen::get_ad_coin)
                              .operation("get_ad_diamond", &Screen::get_ad_diamond);

// Searches by tag on every call and gives nullptr when the object or its gun is absent. The
// callers differ on that: arm() then clears FireController, while SelectCharacther() keeps the gun
// it already had.
Fire* gunOfGameManager(const Engine& engine) {
  const SceneObject* gameManager = engine.findWithTag(contract::tag::gameManager);
  return gameManager ? gameManager->getComponent<Fire>() : nullptr;
}

}  // namespace

// Only the fields named here are visited. The countdown guard, the rewards' seconds left and the
// suspended-time mark are not among them; onStart() works out the waits afresh from the saved
// claim times.
void BeforeStartLevelScreenController::visitFields(FieldVisitor& v) {
  v("sc", sc);
  v("lc", lc);
  v("tts", tts);
  v("character", character);
  v("keepgoin_button", keepgoin_button);
  v("counter_button", counter_button);
  v("getreward_coin", getreward_coin);
  v("getreward_diamond", getreward_diamond);
  v("aim_btn", aim_btn);
  v("bsl", bsl);
  v("character_button", character_button);
  v("time", time);
  v("aim_ads", aim_ads);
  v("SkinsUI", SkinsUI);
  v("BarFillProgress", BarFillProgress);
}

void BeforeStartLevelScreenController::onCreate() {
  arm(gunOfGameManager(engine()));
  registerWithTapToStart();
}

// The callbacks hold a Ref and check it on each call, so they do nothing once it no longer yields
// a screen.
void BeforeStartLevelScreenController::registerWithTapToStart() {
  TabToStart* tapScreen = tts.get();
  if (tapScreen == nullptr) return;
  const Ref<BeforeStartLevelScreenController> self(this);
  // Empty text means the saved kind, and true keeps it: a saved 2 is built as 2, where false would
  // advance it to 0. The gun is looked up when the callback runs, not when it is attached.
  auto buildSavedKind = [self] {
    if (auto* screen = self.get()) screen->SelectCharacther(true, gunOfGameManager(screen->engine()), "");
  };
  // keep_goin() refuses once the time has reached zero, so the refill is also what lets the next
  // crash offer a continue.
  auto refillCountdown = [self] {
    if (auto* screen = self.get()) screen->time = contract::countdownSeconds;
  };
  tapScreen->attach({.buildSavedKind = buildSavedKind, .refillCountdown = refillCountdown});
}

// The words must match those passed to requestRewardedVideo(): "aim" in get_aim(), "con" in
// keep_goin(), and the pageWord of each timed reward.
void BeforeStartLevelScreenController::registerRewards() {
  GameManager* manager = GameManager::singleton.get();
  if (manager == nullptr) return;
  const Ref<BeforeStartLevelScreenController> self(this);
  manager->addReward("aim", [self] {
    if (auto* screen = self.get()) screen->get_ad_aim();
  });
  manager->addReward("con", [self] {
    if (auto* screen = self.get()) screen->get_ad_con();
  });
  manager->addReward("coin", [self] {
    if (auto* screen = self.get()) screen->get_ad_coin();
  });
  manager->addReward("diamond", [self] {
    if (auto* screen = self.get()) screen->get_ad_diamond();
  });
}

void BeforeStartLevelScreenController::onStart() {
  GameManager* manager = GameManager::singleton.get();
  if (manager != nullptr && manager->first_run) {
    if (SceneObject* shown = object().child(contract::screenPanelsChild)) shown->setActive(true);
    if (SceneObject* hidden = object().child(contract::screenIntroChild)) hidden->setActive(false);
  }
  registerRewards();
  // get_aim() asks for its video only while this is true, so aim mode can be requested before the
  // first level starts.
  if (manager != nullptr) manager->GameEnded = true;
  time = contract::countdownSeconds;
  setUpReward(coinReward());
  setUpReward(diamondReward());
  // setUpReward() has just measured the waits by local time, which already includes any suspension
  // so far. Without this mark, 30 seconds suspended before start-up would be taken off a second
  // time in the first late frame.
  suspendedSeen_ = engine().time().suspendedTime;
}

// Starts one countDown() step per frame while health is zero or less. The step writes the label
// before subtracting: from 10 with half-second frames it shows 10, then 10 again for 9.5, then 9.
// Once time runs out, the same call dims the continue button instead.
void BeforeStartLevelScreenController::onFrame() {
  const GameManager* manager = GameManager::singleton.get();
  if (manager == nullptr || manager->health > 0.0f) return;
  startTask(countDown());
}

// Asking does not set aim_ads; only the reward does, so a request that brought no reward can be
// made again.
void BeforeStartLevelScreenController::get_aim() {
  GameManager* manager = GameManager::singleton.get();
  if (aim_ads || manager == nullptr || !manager->GameEnded) return;
  manager->requestRewardedVideo("aim");
}

// The flag is set first because the gun reads it through the callback that arm() gave it.
void BeforeStartLevelScreenController::get_ad_aim() {
  aim_ads = true;
  if (Fire* gun = FireController.get()) gun->aim();
}

void BeforeStartLevelScreenController::ButtonGo() {
  if (LevelChanger* changer = lc.get()) changer->sex(0, true);
  // Needed although the panel is hidden next: the parts have to be back when bsl is shown again.
  showPanelParts();
  setActive(bsl, false);
  setActive(aim_btn, false);
}

void BeforeStartLevelScreenController::restrt() {
  if (LevelChanger* changer = lc.get()) changer->sex(0, false);
  // Found by tag rather than through a field; without the object or its child the restart simply
  // goes on.
  if (SceneObject* screen = engine().findWithTag(contract::tag::beforeStart))
    if (SceneObject* hint = screen->child(contract::screenHintChild)) hint->setActive(true);
  showPanelParts();
  setActive(bsl, false);
  setActive(aim_btn, true);
  clearCrashMarks();
}

// The tap-to-start screen after a restart is the one between levels: no word of the crash, and
// the kind button that the crash took away.
void BeforeStartLevelScreenController::clearCrashMarks() {
  hideOutOfHealthPanel(engine());
  if (ui::Button* kind = character_button.get()) kind->object().setActive(true);
}

void BeforeStartLevelScreenController::SetActiveHometoSkin() {
  showPanelParts();
  SceneObject* tabs = childOf(SkinsUI, contract::kindTabsChild);
  // The kind serves as the child index, so the tabs must stand in kind order: prism, circle, cube.
  // If no toggle is found, the skins screen still opens with its tabs unchanged.
  SceneObject* tab = tabs ? tabs->child(character) : nullptr;
  if (auto* toggle = tab ? tab->getComponent<ui::Toggle>() : nullptr) toggle->setIsOn(true);
  setActive(SkinsUI, true);
  setActive(bsl, false);
}

// No showPanelParts() here, since SetActiveHometoSkin() restored the parts on the way in.
void BeforeStartLevelScreenController::SetActiveSkintoHome() {
  setActive(SkinsUI, false);
  setActive(bsl, true);
}

// The parts a crash hides.
void BeforeStartLevelScreenController::showPanelParts() {
  // These are positions among bsl's children (6 and 7), so reordering them in the scene changes
  // which parts come back.
  for (int part : contract::crashHiddenParts) setChildActive(bsl, part, true);
}

}  // namespace topple
