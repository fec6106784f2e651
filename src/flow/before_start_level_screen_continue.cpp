// The continue countdown after a crash, and the continue video that resumes the crashed attempt.
#include "flow/before_start_level_screen_controller.h"

#include <cmath>
#include <string>

#include "core/game_manager.h"
#include "core/game_sounds.h"
#include "core/scene_contract.h"
#include "core/scene_helpers.h"
#include "course/crash_aftermath.h"
#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "shooting/shooter_controller.h"

namespace topple {
namespace {

constexpr float dimmedAlpha = 0.5f;

}  // namespace

Task BeforeStartLevelScreenController::countDown() {
  if (time > 0.0f) {
    // Halves round to the even neighbour.
    setLabel(childOf(counter_button, contract::counterLabelChild), std::to_string(std::lrint(time)));
    // Play is frozen after a crash: the countdown runs on real time.
    time -= engine().time().unscaledDeltaTime;
    // Every frame's task would wait for the same moment and do nothing after it; a continue or a
    // restart refills the countdown first, so they would never end. One waits for them all.
    if (countdownWaiting_) co_return;
    const WaitingMark waiting(countdownWaiting_);
    co_await WaitUntil{[this] { return time <= 0.0f; }};
  } else if (SceneObject* button = keepgoin_button.get()) {
    if (auto* image = button->getComponent<ui::Image>()) {
      glm::vec4 color = image->color();
      color.a = dimmedAlpha;
      image->setColor(color);
    }
  }
}

void BeforeStartLevelScreenController::keep_goin() {
  if (time <= 0.0f) return;
  if (GameManager* manager = GameManager::singleton.get()) manager->requestRewardedVideo("con");
}

void BeforeStartLevelScreenController::get_ad_con() {
  setActive(bsl, false);
  sounds::play(engine(), sounds::keepGoing);
  GameManager* manager = GameManager::singleton.get();
  if (manager != nullptr) {
    // Text that is no number gives nothing back, so the continue still resumes play.
    const float givenBack = contract::damageFraction(manager->last_object_damage);
    manager->health += givenBack;
    if (ui::Image* bar = BarFillProgress.get()) bar->setFillAmount(bar->fillAmount() + givenBack);
    manager->GameEnded = false;
    manager->GameStarted = true;
  }
  hideOutOfHealthPanel(engine());
  resumePlayClock(engine());
  // Out of play at once: destroyed only, what presses on the shooter strikes again in the next
  // physics step, before its destruction takes effect.
  if (ShooterController* follower = sc.get()) {
    for (const Ref<SceneObject>& gathered : follower->go)
      if (SceneObject* object = gathered.get()) removeAtOnce(engine(), *object);
  }
  clearCrashAftermath(engine());
  time = contract::countdownSeconds;
  if (ShooterController* follower = sc.get()) follower->go.clear();
}

}  // namespace topple
