#pragma once

#include <string>

#include "platform/animation/animator.h"
#include "platform/engine/engine_object.h"
#include "platform/ui/image.h"

namespace topple {

class Engine;
class SceneObject;

// What a hit on the shooter shows: the pre-level screen (while it is up no crash animation
// plays), the crash screen's animator and the health bar.
struct CrashFeedback {
  const Ref<SceneObject>& bsl;
  const Ref<animation::Animator>& crashScreenAnimator;
  const Ref<ui::Image>& healthBar;
};

// Plays "crash" on the crash screen unless the pre-level screen is up.
void playCrashScreenAnim(const CrashFeedback& feedback);

// Lowers the health bar and the game manager's health by `damageText` percent, records the text
// as the last damage and ends the run in a crash, with the out-of-health panel, once health is
// gone. A text that does not read as a number does no harm but is still recorded.
// A hit sounds and, in a phone's browser, buzzes: briefly, or longer for the crash.
void applyDamage(Engine& engine, const std::string& damageText, const CrashFeedback& feedback);

inline constexpr int damageBuzzMs = 40;
inline constexpr int crashBuzzMs = 250;

}  // namespace topple
