#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace topple {

// The one shared state of play: whether a level run has started or ended, the shooter's health,
// the in-memory coin and diamond totals, the saved level position and selection, and the screens
// and labels that other components switch. Reached through `singleton`.
class GameManager : public Component {
 public:
  // The shared instance; empty once its object is gone, so the next scene's manager takes over.
  static Ref<GameManager> singleton;

  Ref<SceneObject> bsl;
  Ref<SceneObject> diamond_text;
  Ref<SceneObject> coin_text;
  Ref<SceneObject> root_diamond_text;
  Ref<SceneObject> root_coin_text;
  bool GameStarted = false;
  bool GameEnded = false;
  Ref<SceneObject> Button_Character;
  Ref<SceneObject> Button_Skins;
  Ref<SceneObject> Button_RemoveAd;
  Ref<SceneObject> button_counter;
  Ref<SceneObject> button_keep_goin;
  Ref<SceneObject> restrt_text;
  Ref<SceneObject> button_go;
  Ref<SceneObject> level_text;
  Ref<SceneObject> level_text2;
  float health = 1.0f;
  std::string last_object_damage;
  std::int32_t main_coin = 0;
  std::int32_t main_diamond = 0;
  Ref<SceneObject> skinsmenu;
  std::int32_t current_level = 0;
  std::int32_t current_object = 0;
  std::int32_t current_skin = 0;
  std::int32_t current_stage = 0;
  Ref<SceneObject> levels;
  bool first_run = false;

  void StartGame(bool flag);
  void EndGame(std::int32_t type);

  void visitFields(FieldVisitor& v) override;
  void onCreate() override;
  void onStart() override;

 private:
  void restoreLevel();
  void showCurrencyTotals();
  void showCrashScreen();
};

}  // namespace topple
