#include "core/tab_to_start.h"

#include <glm/gtc/quaternion.hpp>

#include "core/game_manager.h"
#include "core/scene_helpers.h"
#include "flow/before_start_level_screen_controller.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "shooting/fire.h"

namespace topple {
namespace {

const auto registration = ComponentRegistration<TabToStart>("TabToStart")
                              .operation("startgame", &TabToStart::startgame)
                              .operation("openmenu", &TabToStart::openmenu);

// Out of sight below the course, where a kept copy of a level waits.
constexpr glm::vec3 pristineCopyPosition{0.0f, -100.0f, 0.0f};
constexpr float countdownSeconds = 10.0f;
constexpr std::int32_t startsPerInterstitial = 3;

void setChildActive(SceneObject* parent, int index, bool active) {
  if (SceneObject* child = parent ? parent->child(index) : nullptr) child->setActive(active);
}

}  // namespace

void TabToStart::visitFields(FieldVisitor& v) {
  v("bsl", bsl);
  v("_bsl", _bsl);
  v("FireController", FireController);
  v("Button_Character", Button_Character);
  v("temp_cubes", temp_cubes);
  v("aim_btn", aim_btn);
  v("k", k);
}

void TabToStart::onStart() {
  SceneObject* gameManager = engine().findWithTag("gamemanager");
  FireController = gameManager ? gameManager->getComponent<Fire>() : nullptr;
  if (BeforeStartLevelScreenController* screen = bsl.get()) screen->SelectCharacther(true, FireController.get(), "");
}

void TabToStart::startgame() {
  keepPristineCopy();
  if (BeforeStartLevelScreenController* screen = bsl.get()) screen->time = countdownSeconds;
  object().setActive(false);
  setChildActive(screenObject(), 2, false);
  setActive(aim_btn, false);
  GameManager* manager = GameManager::singleton.get();
  if (manager != nullptr) manager->GameEnded = false;
  ++k;
  showInterstitialOnEveryThirdStart();
  if (manager != nullptr) manager->StartGame(false);
}

void TabToStart::keepPristineCopy() {
  SceneObject* holder = temp_cubes.get();
  if (holder == nullptr) return;
  // The previous copy goes at the end of the frame; until then it stays child 0.
  if (holder->childCount() > 0) engine().destroy(holder->child(0));
  SceneObject* level = engine().findWithTag("activelevel");
  if (level == nullptr) return;
  SceneObject* copy = engine().instantiate(*level, pristineCopyPosition, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), holder);
  copy->setActive(false);
}

void TabToStart::showInterstitialOnEveryThirdStart() {
  if (k % startsPerInterstitial != 0) return;
  GameManager* manager = GameManager::singleton.get();
  if (manager == nullptr || !manager->ad) return;
  if (manager->ad->isInterstitialReady()) manager->ad->showInterstitial();
  else manager->ad->loadInterstitial(manager->interstitialID);
}

void TabToStart::openmenu() {
  if (BeforeStartLevelScreenController* screen = bsl.get()) screen->time = countdownSeconds;
  SceneObject* panels = screenObject() ? screenObject()->child(0) : nullptr;
  for (int i = 0; i < 3; ++i) setChildActive(panels, i, false);
  for (int i = 3; i < 6; ++i) setChildActive(panels, i, true);
  object().setActive(false);
  setActive(_bsl, true);
  setActive(Button_Character, true);
}

SceneObject* TabToStart::screenObject() const {
  const BeforeStartLevelScreenController* screen = bsl.get();
  return screen ? &screen->object() : nullptr;
}

}  // namespace topple
