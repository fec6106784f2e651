/*
 * Applies one hit to the health bar and the game manager, then chooses between a damage cue and
 * the end of the run. The control line and the shooter body both come through here, each passing
 * its own references in CrashFeedback.
 */
#include "course/damage.h"

#include "core/game_manager.h"
#include "core/game_sounds.h"
#include "core/scene_contract.h"
#include "course/camera_shake.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/input/vibration.h"

namespace topple {

// An unset bsl counts as not being up, so the animation still plays.
void playCrashScreenAnim(const CrashFeedback& feedback) {
  const SceneObject* screen = feedback.bsl.get();
  if (screen != nullptr && screen->activeSelf()) return;
  if (animation::Animator* animator = feedback.crashScreenAnimator.get()) {
    animator->setEnabled(true);
    animator->setTrigger(contract::crashTrigger);
  }
}

namespace {

// Felt only: a harmless touch says nothing.
void feelDamage(Engine& engine, float damage) {
  if (damage == 0.0f) return;
  sounds::play(engine, sounds::damage);
  input::vibrate(damageBuzzMs);
}

}  // namespace

void applyDamage(Engine& engine, const std::string& damageText, const CrashFeedback& feedback) {
  const float damage = contract::damageFraction(damageText);
  if (damage != 0.0f) {
    playCrashScreenAnim(feedback);
    CameraShake::shakeMainCamera(engine);
  }
  // The bar drops before the manager is looked up, so it moves even when there is no manager to
  // hold the health.
  if (ui::Image* bar = feedback.healthBar.get()) bar->setFillAmount(bar->fillAmount() - damage);
  GameManager* manager = GameManager::singleton.get();
  if (manager == nullptr) return;
  manager->health -= damage;
  manager->last_object_damage = damageText;
  // Health of exactly 0 already ends the run. A text of "25" takes 0.25: health 0.5 becomes 0.25
  // and play goes on, while health 0.25 becomes 0 and falls through to the crash.
  if (manager->health > 0.0f) return feelDamage(engine, damage);
  sounds::play(engine, sounds::crash);
  input::vibrate(crashBuzzMs);
  if (SceneObject* panel = contract::outOfHealthPanel(engine)) panel->setActive(true);
  manager->EndGame(0);
}

}  // namespace topple
