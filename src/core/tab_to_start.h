#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace topple {

class BeforeStartLevelScreenController;
class Fire;
class SceneObject;

// The tap-to-start screen between the pre-level screen and play. At start-up it has the saved
// shooter kind built; a tap keeps a pristine copy of the active level for a restart, hides the
// screens, shows an interstitial on every third start and starts the run.
class TabToStart : public Component {
 public:
  Ref<BeforeStartLevelScreenController> bsl;
  // The pre-level screen object that openmenu shows.
  Ref<SceneObject> _bsl;
  Ref<Fire> FireController;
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
  SceneObject* screenObject() const;
};

}  // namespace topple
