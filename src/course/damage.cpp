#include "course/damage.h"


#include "core/game_manager.h"
#include "core/scene_helpers.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace topple {
namespace {

// Child 0 of child 0 of child 1 of the canvas, by the scene's layout.
void showOutOfHealthPanel(const Engine& engine) {
  const SceneObject* canvas = engine.findWithTag("Canvas");
  const SceneObject* screens = canvas ? canvas->child(1) : nullptr;
  const SceneObject* crashPanels = screens ? screens->child(0) : nullptr;
  if (SceneObject* panel = crashPanels ? crashPanels->child(0) : nullptr) panel->setActive(true);
}

}  // namespace

std::vector<std::string> splitTag(std::string_view tag) {
  std::vector<std::string> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t cut = tag.find('_', start);
    pieces.emplace_back(tag.substr(start, cut - start));
    if (cut == std::string_view::npos) return pieces;
    start = cut + 1;
  }
}

void playCrashScreenAnim(const CrashFeedback& feedback) {
  const SceneObject* screen = feedback.bsl.get();
  if (screen != nullptr && screen->activeSelf()) return;
  if (animation::Animator* animator = feedback.crashScreenAnimator.get()) {
    animator->setEnabled(true);
    animator->setTrigger("crash");
  }
}

void applyDamage(Engine& engine, const std::string& damageText, const CrashFeedback& feedback) {
  const float percent = readNumber(damageText).value_or(0.0f);
  if (percent != 0.0f) playCrashScreenAnim(feedback);
  if (ui::Image* bar = feedback.healthBar.get()) bar->setFillAmount(bar->fillAmount() - percent / 100.0f);
  GameManager* manager = GameManager::singleton.get();
  if (manager == nullptr) return;
  manager->health -= percent / 100.0f;
  manager->last_object_damage = damageText;
  if (manager->health > 0.0f) return;
  showOutOfHealthPanel(engine);
  manager->EndGame(0);
}

}  // namespace topple
