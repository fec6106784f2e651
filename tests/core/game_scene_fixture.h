/*
 * Supplies code-built scenes and a save-file writer to tests that need a game manager without
 * scene assets. buildScene() stages objects and components, points the manager's fields at them
 * and returns the root objects, so the wiring is complete before the engine brings the scene to
 * life. saveBeforeStart() works on the disk instead, and must be called before a scene's store
 * reads the file.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/save_load_cache.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/ui/text.h"
#include "support/temp_folder.h"

namespace topple::testing_support {

// Stage scenes built in code with what the game manager relies on: the save store, the
// manager with its labels and buttons, the pre-level screen with eight children, and a level
// container whose child 0 is active and tagged "activelevel".
class GameScenes final : public ContentSource {
 public:
  GameScenes(int scenes, int levelsPerScene) : scenes_(scenes), levels_(levelsPerScene) {}

  int sceneCount() const override { return scenes_; }
  SceneObject* loadResource(Engine&, std::string_view) override { return nullptr; }

  // The scene index is ignored, so all scenes have the same objects and level count. The save
  // store is listed ahead of the manager, which depends on the saved values.
  std::vector<SceneObject*> buildScene(Engine& engine, int) override {
    std::vector<SceneObject*> roots;
    SceneObject* store = engine.createStaged("SaveStore");
    add<SaveLoadCache>(engine, store);
    roots.push_back(store);

    SceneObject* ui = engine.createStaged("Canvas");
    roots.push_back(ui);
    // Labels and plain objects become children of the canvas and are not added to roots, because
    // they enter the scene through their parent.
    auto label = [&](const char* name, const char* text) {
      SceneObject* o = engine.createStaged(name);
      add<ui::Text>(engine, o)->setText(text);
      engine.stageChild(ui, o);
      return o;
    };
    auto object = [&](const char* name, bool active) {
      SceneObject* o = engine.createStaged(name);
      o->setActive(active);
      engine.stageChild(ui, o);
      return o;
    };

    SceneObject* gmObject = engine.createStaged("GameManager");
    gmObject->setTag("gamemanager");
    // The component is only staged here, which allows the fields below to be filled in before its
    // creation step runs.
    auto* gm = add<GameManager>(engine, gmObject);
    roots.push_back(gmObject);
    gm->level_text = label("LevelText", "LEVEL 1");
    gm->level_text2 = label("LevelText2", "LEVEL 1");
    gm->coin_text = label("CoinCounter", "c");
    gm->diamond_text = label("DiamondCounter", "d");
    gm->root_coin_text = label("CoinTotal", "C");
    gm->root_diamond_text = label("DiamondTotal", "D");
    gm->Button_Character = object("Character", true);
    gm->Button_Skins = object("Skins", true);
    gm->Button_RemoveAd = object("RemoveAd", true);
    gm->button_go = object("Go", true);
    gm->button_counter = object("Counter", false);
    gm->button_keep_goin = object("KeepGoing", false);
    gm->restrt_text = object("Restart", false);
    SceneObject* bsl = object("PreLevel", false);
    // Eight parts are needed because the manager reaches children 6 and 7 by index when a crash
    // opens this panel.
    for (int i = 0; i < 8; ++i) engine.stageChild(bsl, engine.createStaged("Part " + std::to_string(i)));
    gm->bsl = bsl;

    SceneObject* levels = engine.createStaged("Levels");
    levels->setTag("levels");
    for (int i = 0; i < levels_; ++i) {
      SceneObject* level = engine.createStaged(std::to_string(i));
      engine.stageChild(level, engine.createStaged("Boxes"));
      // Just child 0 is tagged and left active, the state of a stage before any saved level is
      // applied. With a level count of 0 the container is empty and no active level exists.
      if (i == 0) level->setTag("activelevel");
      else level->setActive(false);
      engine.stageChild(levels, level);
    }
    roots.push_back(levels);
    return roots;
  }

 private:
  template <class T>
  static T* add(Engine& engine, SceneObject* o) {
    // The engine takes ownership and hands back a base pointer; the cast is right because the
    // object was made as a T in the same call. T must be known to the component registry.
    return static_cast<T*>(
        engine.stageComponent(o, std::make_unique<T>(), ComponentRegistry::instance().typeFor<T>()));
  }

  int scenes_;
  int levels_;
};

// Writes values into the main save file before the game starts, as an earlier session would.
inline void saveBeforeStart(const TempFolder& folder, const std::vector<std::pair<std::string, int>>& values) {
  auto main = save::KvsFile::open(folder / "main.kvs");
  for (const auto& [key, value] : values) main->saveInt(key, value);
  // saveInt() changes values in memory only, so without this sync the store would not find them on
  // disk. Keys left out of the list get their defaults when the store opens the file.
  main->sync();
}

}  // namespace topple::testing_support
