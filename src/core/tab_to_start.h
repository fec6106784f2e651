#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace topple {

class SceneObject;

// The tap-to-start screen between the pre-level screen and play. At start-up it has the saved
// shooter kind built; a tap keeps a pristine copy of the active level for a restart, hides the
// screens, shows an interstitial on every third start and starts the run.
//
// The pre-level screen lies above it and registers at its creation how to build the saved kind
// and refill its continue countdown.
class TabToStart : public Component {
 public:
  struct PreLevelScreen {
    std::function<void()> buildSavedKind;
    std::function<void()> refillCountdown;
  };
  void attach(PreLevelScreen screen) { screen_ = std::move(screen); }

  // The pre-level screen controller's object: its panels and its hint.
  Ref<SceneObject> bsl;
  // The pre-level screen object that openmenu shows.
  Ref<SceneObject> _bsl;
  Ref<SceneObject> Button_Character;
  // Holds the pristine copy of the active level as its child 0.
  Ref<SceneObject> temp_cubes;
  Ref<SceneObject> aim_btn;
  // Starts since this scene was loaded.
  std::int32_t k = 0;

  void startgame();
  void openmenu();

  void visitFields(FieldVisitor& v) override;
  void onStart() override;

 private:
  void keepPristineCopy();
  void showInterstitialOnEveryThirdStart();
  void refillCountdown();

  PreLevelScreen screen_;
};

}  // namespace topple
