#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace topple {

namespace animation {
class Animator;
}
namespace ui {
class Image;
}
class BeforeStartLevelScreenController;
class LevelCompleteBanner;
class SceneObject;
class ShooterController;
class TabToStart;

// Moves play between levels and stages. Levels are the children of `levels`, named by their
// index ("0", "1", ..., a trailing "(Clone)" allowed); a stage is a scene of the build list. It
// advances to the next level after the fade-out, restarts a level from the pristine copy kept
// under `temp_cubes`, loads the next stage after a stage's last level, and slides the finish
// line toward the start line once the active level's boxes are all gone.
//
// Scene contract: the fade animator's clip with the trigger "FadeOut" ends with an event that
// calls OnFadeComplete on a LevelChanger on the animator's own object, and the tap-to-start
// screen starts up before this component, so that the shooter body exists when its start
// position is taken.
class LevelChanger : public Component {
 private:
  // What the last search for loose bullets found.
  std::vector<Ref<SceneObject>> RemoveShooterByTag;

 public:
  Ref<animation::Animator> animator;
  Ref<TabToStart> tts;

 private:
  // The level that was active when the last change began.
  Ref<SceneObject> g;
  // World positions at start-up, which every course reset restores.
  glm::vec3 finishline_vec{0.0f};
  glm::vec3 maincam_vec{0.0f};
  glm::vec3 sign_pos_vec{0.0f};
  glm::vec3 karakter_vec{0.0f};
  glm::vec3 shooter_sign_vec{0.0f};
  glm::vec3 control_line_vec{0.0f};
  // g's name without any "(Clone)": the level index in decimal.
  std::string _name;

 public:
  // The health bar's fill.
  Ref<ui::Image> img;
  Ref<SceneObject> aim_btn;
  // Reset to a still trigger on every course reset.
  Ref<SceneObject> finishline;
  Ref<SceneObject> maincam;
  // The muzzle; its child 1, when there is one, is the aiming rig.
  Ref<SceneObject> sign_pos;
  Ref<SceneObject> karakter;
  Ref<SceneObject> levels;
  // Holds the pristine copy of the active level as its child 0.
  Ref<SceneObject> temp_cubes;
  // Slides toward start_line once the active level's boxes are gone.
  Ref<SceneObject> finish_line;
  Ref<SceneObject> start_line;
  Ref<BeforeStartLevelScreenController> bsl;
  Ref<ShooterController> sc;
  // The control line trails the muzzle at a bounded speed: a reset places it with the muzzle, or
  // it would walk back through the new attempt's boxes.
  Ref<SceneObject> control_line;
  // Shown while a finished level fades out.
  Ref<LevelCompleteBanner> banner;

  // Changes level by `flag` (1 the next, 0 the same one). Unless `go`, play then waits behind
  // the tap-to-start screen; `go` (only with 0) starts the level at once.
  void sex(std::int32_t flag, bool go);
  void FadeToNextLevel();
  // The fade is the same for every level: the text is not used.
  void FadeToLevel(const std::string& levelIndex);
  void OnFadeComplete();

  void visitFields(FieldVisitor& v) override;
  void onStart() override;
  void onLateFrame() override;

 private:
  // The steps of sex, in order.
  std::optional<std::int32_t> takeActiveLevel();
  void replayLevel(std::int32_t level, bool go);
  bool onStagesLastLevel(std::int32_t level, std::int32_t flag, bool go) const;
  void finishStage(std::int32_t level, bool go);
  void setUpLevel(std::int32_t level, bool go);

  void removeLooseBullets();
  void swapInPristineCopy(std::int32_t level);
  void courseReset();
  void activateLevel(std::int32_t level);
  void pauseForNextTap();
  void freshenPreLevelScreen();
  void refillBar();
  void setLevelLabels(std::int32_t shownNumber);
  void slideFinishLine();
};

}  // namespace topple
