/*
 * Takes the player from the tap-to-start screen into a run, or to the menu. Both operations refill
 * the countdown through the attached callbacks and hide this object; startgame also copies the
 * level, clears GameEnded and counts the start, and calls StartGame last. Without a game manager
 * the steps that need it drop out, while the copy and the screen changes still happen.
 */
#include "core/tab_to_start.h"

#include <glm/gtc/quaternion.hpp>

#include "core/game_manager.h"
#include "core/game_sounds.h"
#include "core/scene_contract.h"
#include "core/scene_helpers.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"

namespace topple {
namespace {

const auto registration = ComponentRegistration<TabToStart>("TabToStart")
                              .operation("startgame", &TabToStart::startgame)
                              .operation("openmenu", &TabToStart::openmenu);

constexpr std::int32_t startsPerInterstitial = 3;

}  // namespace

void TabToStart::visitFields(FieldVisitor& v) {
  v("bsl", bsl);
  v("_bsl", _bsl);
  v("Button_Character", Button_Character);
  v("temp_cubes", temp_cubes);
  v("aim_btn", aim_btn);
  v("k", k);
}

void TabToStart::onStart() {
  if (screen_.buildSavedKind) screen_.buildSavedKind();
}

void TabToStart::startgame() {
  // Copied ahead of StartGame, so that the copy holds the level as it stood before the run.
  keepPristineCopy();
  refillCountdown();
  object().setActive(false);
  setChildActive(bsl, contract::screenHintChild, false);
  setActive(aim_btn, false);
  GameManager* manager = GameManager::singleton.get();
  if (manager != nullptr) manager->GameEnded = false;
  // Counted before the check: from 0, the starts numbered 3 and 6 are the ones that divide by
  // three, and the very first start is not.
  ++k;
  showInterstitialOnEveryThirdStart();
  if (manager != nullptr) manager->StartGame(false);
}

void TabToStart::keepPristineCopy() {
  SceneObject* holder = temp_cubes.get();
  if (holder == nullptr) return;
  // The previous copy goes at the end of the frame; until then it stays child 0.
  if (holder->childCount() > 0) engine().destroy(holder->child(contract::pristineCopyChild));
  // The previous copy is already on its way out here, so without an active level nothing replaces
  // it.
  SceneObject* level = contract::activeLevel(engine());
  if (level == nullptr) return;
  SceneObject* copy =
      engine().instantiate(*level, contract::pristineCopyPosition, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), holder);
  copy->setActive(false);
}

void TabToStart::showInterstitialOnEveryThirdStart() {
  if (k % startsPerInterstitial != 0) return;
  GameManager* manager = GameManager::singleton.get();
  if (manager == nullptr || !manager->ad) return;
  // An interstitial that is not ready is only requested; this start goes on without one, and the
  // next try comes three starts later.
  if (!manager->ad->isInterstitialReady()) return manager->ad->loadInterstitial(manager->interstitialID);
  manager->ad->showInterstitial();
  sounds::play(engine(), sounds::advertOpen);
}

void TabToStart::openmenu() {
  refillCountdown();
  // When this gives nullptr, both loops below change nothing.
  SceneObject* panels = childOf(bsl, contract::screenPanelsChild);
  for (int i = 0; i < contract::crashControlsEnd; ++i) setChildActive(panels, i, false);
  for (int i = contract::crashControlsEnd; i < contract::menuPanelsEnd; ++i) setChildActive(panels, i, true);
  object().setActive(false);
  setActive(_bsl, true);
  setActive(Button_Character, true);
}

void TabToStart::refillCountdown() {
  // Calling an empty std::function throws, so the test covers a component with no screen attached.
  if (screen_.refillCountdown) screen_.refillCountdown();
}

}  // namespace topple
