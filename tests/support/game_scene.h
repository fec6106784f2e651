#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/asset_library.h"
#include "platform/engine/content_source.h"
#include "platform/engine/engine.h"
#include "support/temp_folder.h"

namespace topple {
class BeforeStartLevelScreenController;
class ControlLine;
class Fire;
class GameManager;
class LevelChanger;
class MainMenu;
class TabToStart;
namespace animation {
class Animator;
}
namespace ui {
class Button;
class Image;
class Text;
class Toggle;
}  // namespace ui
}  // namespace topple

namespace topple::testing_support {

// What a test scene holds besides the save store and the game manager with its labels and
// buttons. Each part is laid out as the stage scenes lay it out (core/scene_contract.h); a test
// leaves out what would only get in its way.
struct SceneParts {
  // Levels named by their index, each with its box container "Boxes" as child 0 holding this
  // many children; level 0 is active and tagged "activelevel".
  int levels = 1;
  int boxesPerLevel = 0;
  // The gun (Fire) on the game manager's object.
  bool gun = true;
  // The canvas: the out-of-health panel, the crash screen, the health bar, the tap-to-start
  // screen, the pre-level screen with its panel, the aim button and the skins screen.
  bool interface = true;
  // The camera at (0, 6, 0) looking along +Z, the muzzle with its own child, the character, the
  // finish line (a still trigger), the start line and the pristine-copy holder.
  bool course = true;
  bool controlLine = false;
  // The fade with the level changer; it needs the interface and the course.
  bool levelChanger = false;
  // The shooter templates of the content (assets/resources), which the tap-to-start screen has
  // the pre-level screen build at start-up.
  bool shooterTemplates = true;
  // The shop on an object of its own and the skins menu under the skins screen (it needs the
  // interface): per kind skin "1" (owned from the first run, a coin lock in the scene), "2"
  // for 100 coins, "3" for three videos, "4" for 50 coins, with materials "<id>_1_1" but
  // "4_2_3"; and the boost panel's three rows.
  bool shop = false;
};

// The objects of the open scene that tests reach for, by their part. Null for a part left out.
struct GameScene {
  GameManager* manager = nullptr;
  Fire* gun = nullptr;
  SceneObject* levels = nullptr;

  SceneObject* camera = nullptr;
  SceneObject* muzzle = nullptr;
  SceneObject* karakter = nullptr;
  SceneObject* finishLine = nullptr;
  SceneObject* startLine = nullptr;
  SceneObject* tempCubes = nullptr;
  SceneObject* controlLineObject = nullptr;
  ControlLine* controlLine = nullptr;

  SceneObject* canvas = nullptr;
  SceneObject* outOfHealthPanel = nullptr;
  SceneObject* crashScreen = nullptr;
  animation::Animator* crashAnimator = nullptr;
  ui::Image* healthBar = nullptr;
  TabToStart* tapToStart = nullptr;
  BeforeStartLevelScreenController* screen = nullptr;
  // The pre-level panel: the controller's `bsl`, child 0 of its object and of "beforestart".
  SceneObject* panel = nullptr;
  ui::Text* countdownLabel = nullptr;
  ui::Image* keepGoingImage = nullptr;
  SceneObject* hint = nullptr;
  // The labels on the timed reward buttons.
  ui::Text* coinRewardLabel = nullptr;
  ui::Text* diamondRewardLabel = nullptr;
  SceneObject* aimButton = nullptr;
  ui::Image* aimImage = nullptr;
  ui::Button* aimClick = nullptr;
  SceneObject* skins = nullptr;
  std::vector<ui::Toggle*> kindTabs;
  MainMenu* shop = nullptr;
  SceneObject* skinsMenu = nullptr;
  // The skin button named `skin` of kind panel `kind`, and boost row `row`'s buy button.
  SceneObject* skinButton(int kind, const std::string& skin) const;
  SceneObject* boostButton(int row) const;

  animation::Animator* fade = nullptr;
  LevelChanger* changer = nullptr;

  SceneObject* level(int index) const;
  // Child 0 of the level tagged "activelevel", from the engine's tag index.
  SceneObject* activeBoxes() const;
};

// Stage scenes built in code from SceneParts; every scene of the build list alike. Templates come
// from the repository's content, or from `resources` where a test puts its own.
class GameContent final : public ContentSource {
 public:
  GameContent(int scenes, SceneParts parts) : scenes_(scenes), parts_(parts) {}

  std::map<std::string, SceneObject*, std::less<>> resources;

  int sceneCount() const override { return scenes_; }
  std::vector<SceneObject*> buildScene(Engine& engine, int buildIndex) override;
  SceneObject* loadResource(Engine& engine, std::string_view path) override;

  // The objects of the scene built last.
  GameScene& scene() { return scene_; }

 private:
  int scenes_;
  SceneParts parts_;
  GameScene scene_;
  AssetLibrary repositoryContent_{TOPPLE_SOURCE_DIR "/assets"};
};

// An engine on GameContent, its save files in a folder of the test's own. Subclasses add the
// systems they need, then open the scene.
class GameSceneTest : public ::testing::Test {
 protected:
  static constexpr float step = 0.02f;

  // Opens scene 0 of `scenes`; creation and enable moments have run, start-up has not.
  GameScene& open(SceneParts parts = {}, int scenes = 1);
  GameScene& scene() { return content->scene(); }
  GameManager& manager() { return *scene().manager; }
  // Frames of one physics step each.
  void frames(int count = 1) {
    for (int i = 0; i < count; ++i) engine.runFrame(step);
  }

  TempFolder folder;
  Engine engine{EngineSettings{folder.path(), 1}};
  GameContent* content = nullptr;
};

// Writes values into the main save file before the game starts, as an earlier session would.
void saveBeforeStart(const TempFolder& folder, const std::vector<std::pair<std::string, int>>& values);

}  // namespace topple::testing_support
