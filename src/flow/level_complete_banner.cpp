#include "flow/level_complete_banner.h"

#include <string>

#include "core/game_manager.h"
#include "core/scene_contract.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/text.h"

namespace topple {
namespace {

const ComponentRegistration<LevelCompleteBanner> registration("LevelCompleteBanner");

bool inPlay(const GameManager& manager) { return manager.GameStarted && !manager.GameEnded; }

void setText(SceneObject* banner, int child, const std::string& text) {
  SceneObject* label = banner ? banner->child(child) : nullptr;
  if (auto* shown = label ? label->getComponent<ui::Text>() : nullptr) shown->setText(text);
}

}  // namespace

SceneObject* LevelCompleteBanner::banner() const { return object().child(contract::levelCompleteBannerChild); }

void LevelCompleteBanner::onStart() {
  if (const GameManager* manager = GameManager::singleton.get()) {
    seenCoins_ = manager->main_coin;
    seenDiamonds_ = manager->main_diamond;
  }
}

void LevelCompleteBanner::onFrame() {
  countWhatWasPaid();
  SceneObject* shown = banner();
  if (shown == nullptr || !shown->activeSelf()) return;
  secondsLeft_ -= engine().time().unscaledDeltaTime;
  const GameManager* manager = GameManager::singleton.get();
  if (secondsLeft_ <= 0.0f || (manager != nullptr && inPlay(*manager))) shown->setActive(false);
}

// Between levels the totals change by rewards and purchases; in play only fallen boxes pay. The
// frame in which the goal ends the run counts too: its boxes fell in the same physics steps.
void LevelCompleteBanner::countWhatWasPaid() {
  const GameManager* manager = GameManager::singleton.get();
  if (manager == nullptr) return;
  const bool playing = inPlay(*manager);
  if (playing || wasInPlay_) {
    earnedCoins_ += manager->main_coin - seenCoins_;
    earnedDiamonds_ += manager->main_diamond - seenDiamonds_;
  }
  seenCoins_ = manager->main_coin;
  seenDiamonds_ = manager->main_diamond;
  wasInPlay_ = playing;
}

void LevelCompleteBanner::show() {
  // The goal ends the run in a physics step, before this frame's count.
  countWhatWasPaid();
  SceneObject* shown = banner();
  // The goal repeats the finish on every touch of the shooter body; the first one tells.
  if (shown == nullptr || shown->activeSelf()) return;
  setText(shown, contract::levelCompleteCoinsChild, "+" + std::to_string(earnedCoins_));
  setText(shown, contract::levelCompleteDiamondsChild, "+" + std::to_string(earnedDiamonds_));
  shown->setActive(true);
  secondsLeft_ = showSeconds;
  earnedCoins_ = 0;
  earnedDiamonds_ = 0;
}

}  // namespace topple
