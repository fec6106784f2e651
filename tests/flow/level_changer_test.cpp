#include "flow/level_changer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/save_load_cache.h"
#include "core/tab_to_start.h"
#include "flow/before_start_level_screen_controller.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shooting/shooter_controller.h"
#include "support/temp_folder.h"

namespace topple {
namespace {

constexpr float frame = 0.02f;
constexpr glm::vec3 finishLineStart{0.0f, 0.5f, 40.0f};
constexpr glm::vec3 shooterStart{5.0f, 1.2f, 14.0f};

// Two stages that hold only the save store, and the prism kind's templates.
class TwoStages final : public ContentSource {
 public:
  std::map<std::string, SceneObject*, std::less<>> resources;

  int sceneCount() const override { return 2; }
  std::vector<SceneObject*> buildScene(Engine& engine, int) override {
    SceneObject* store = engine.createStaged("SaveStore");
    engine.stageComponent(store, std::make_unique<SaveLoadCache>(), ComponentRegistry::instance().typeFor<SaveLoadCache>());
    return {store};
  }
  SceneObject* loadResource(Engine&, std::string_view path) override {
    auto it = resources.find(path);
    return it == resources.end() ? nullptr : it->second;
  }
};

// One stage of three levels ("0" to "2", each with one box), opened at the saved stage and
// level, with everything the level changer resets: the tap-to-start screen builds the prism
// kind at start-up, before the level changer takes the start positions.
class LevelScene {
 public:
  static constexpr int levelCount = 3;

  LevelScene(int stage, int level) {
    engine.addSystem(std::make_unique<animation::AnimationSystem>());
    auto source = std::make_unique<TwoStages>();
    TwoStages& stages = *source;
    engine.setContent(std::move(source));
    engine.openScene(stage);
    SaveLoadCache::Save(SaveLoadCache::main, "current_stage", stage);
    SaveLoadCache::Save(SaveLoadCache::main, "current_level", level);
    stages.resources["Prefabs/ShooterPrefabs/PrismBullet"] = bulletTemplate();
    stages.resources["Prefabs/ShooterPrefabs/PrismSign"] = shooterTemplate();

    SceneObject* managerObject = engine.createObject("GameManager");
    managerObject->setTag("gamemanager");
    manager = managerObject->addComponent<GameManager>();
    manager->level_text = label("LevelText");
    manager->level_text2 = label("LevelText2");
    manager->bsl = panel = engine.createObject("PreLevel");
    for (int i = 0; i < 8; ++i) engine.createObject("Part " + std::to_string(i), panel);

    levels = engine.createObject("Levels");
    levels->setTag("levels");
    for (int i = 0; i < levelCount; ++i) {
      SceneObject* each = engine.createObject(std::to_string(i), levels);
      engine.createObject("Box", engine.createObject("Boxes", each));
      if (i == 0) each->setTag("activelevel");
      else each->setActive(false);
    }
    tempCubes = engine.createObject("TempCubes");

    SceneObject* screenObject = engine.createObject("BeforeStart");
    screen = screenObject->addComponent<BeforeStartLevelScreenController>();
    SceneObject* panels = engine.createObject("Panels", screenObject);
    for (int i = 0; i < 3; ++i) engine.createObject("Panel " + std::to_string(i), panels);
    keepGoingImage = panels->child(2)->addComponent<ui::Image>();
    engine.createObject("Intro", screenObject);
    hint = engine.createObject("Hint", screenObject);

    aimButton = engine.createObject("AimButton");
    aimImage = aimButton->addComponent<ui::Image>();
    aimClick = aimButton->addComponent<ui::Button>();
    bar = engine.createObject("HealthFill")->addComponent<ui::Image>();

    tapScreen = engine.createObject("TapToStart");
    tab = tapScreen->addComponent<TabToStart>();
    tab->bsl = screen;
    tab->temp_cubes = tempCubes;
    tab->aim_btn = aimButton;

    finishline = engine.createObject("FinishLine");
    finishline->setPosition(finishLineStart);
    finishline->addComponent<BoxCollider>()->setTrigger(true);
    finishline->addComponent<Rigidbody>()->setKinematic(true);
    camera = engine.createObject("Main Camera");
    camera->setPosition({0.0f, 6.0f, 8.0f});
    muzzle = engine.createObject("Muzzle");
    muzzle->setTag("sign_pos");
    muzzle->setPosition({5.0f, 1.2f, 13.0f});
    engine.createObject("Tip", muzzle);
    karakter = engine.createObject("Karakter");
    karakter->setPosition({5.0f, 0.0f, 14.0f});
    slider = engine.createObject("FinishLineSlider");
    slider->setLocalPosition({0.0f, 0.0f, 50.0f});
    startLine = engine.createObject("StartLine");
    startLine->setLocalPosition({0.0f, 0.0f, 10.0f});
    follower = engine.createObject("Follower")->addComponent<ShooterController>();

    SceneObject* fadeObject = engine.createObject("Fade");
    fade = fadeObject->addComponent<animation::Animator>();
    fade->addClip({.name = "Fade",
                   .trigger = "FadeOut",
                   .duration = 0.5f,
                   .loop = false,
                   .curves = {},
                   .events = {{.time = 0.5f,
                               .component = "LevelChanger",
                               .operation = "OnFadeComplete",
                               .argument = {}}}});
    changer = fadeObject->addComponent<LevelChanger>();
    changer->animator = fade;
    changer->tts = tab;
    changer->img = bar;
    changer->aim_btn = aimButton;
    changer->finishline = finishline;
    changer->maincam = camera;
    changer->sign_pos = muzzle;
    changer->karakter = karakter;
    changer->levels = levels;
    changer->temp_cubes = tempCubes;
    changer->finish_line = slider;
    changer->start_line = startLine;
    changer->bsl = screen;
    changer->sc = follower;
    manager->levelChanger = changer;
    screen->lc = changer;
    screen->sc = follower;
    screen->bsl = panel;
    screen->aim_btn = aimButton;

    engine.runFrame(frame);
  }

  // Play started on the active level (so a pristine copy exists), then it went on for a while:
  // everything a level change resets has moved or changed.
  void playForAWhile() {
    tab->startgame();
    finishline->setPosition({0.0f, -3.0f, 20.0f});
    finishline->getComponent<BoxCollider>()->setTrigger(false);
    finishline->getComponent<Rigidbody>()->setKinematic(false);
    camera->setPosition({0.0f, 6.0f, 30.0f});
    muzzle->setPosition({5.0f, 1.2f, 35.0f});
    karakter->setPosition({5.0f, 0.0f, 36.0f});
    shooter()->setPosition({5.0f, 1.2f, 36.0f});
    shooter()->setLocalEulerAngles({0.0f, 30.0f, 0.0f});
    parkedBullet()->getComponent<MeshCollider>()->setTrigger(true);
    looseBullet = engine.instantiate(*parkedBullet(), {1.0f, 2.0f, 3.0f}, glm::quat(1, 0, 0, 0));
    follower->go.push_back(levels->child(0));
    bar->setFillAmount(0.3f);
    keepGoingImage->setColor({1.0f, 1.0f, 1.0f, 0.5f});
    aimImage->setColor({1.0f, 1.0f, 1.0f, 0.5f});
    aimClick->setInteractable(false);
    aimButton->setActive(false);
    hint->setActive(false);
    screen->aim_ads = true;
    screen->time = 3.0f;
    setLabels("X");
    engine.runFrame(frame);
  }

  void setLabels(const std::string& text) {
    manager->level_text.get()->getComponent<ui::Text>()->setText(text);
    manager->level_text2.get()->getComponent<ui::Text>()->setText(text);
  }
  std::string labelText() const { return manager->level_text.get()->getComponent<ui::Text>()->text(); }
  std::string label2Text() const { return manager->level_text2.get()->getComponent<ui::Text>()->text(); }
  SceneObject* shooter() const { return engine.findWithTag("ShooterSign"); }
  SceneObject* parkedBullet() const {
    for (SceneObject* bullet : engine.findObjectsWithTag("ShooterBullet"))
      if (bullet->position() == glm::vec3(100.0f)) return bullet;
    return nullptr;
  }
  bool paused() const {
    return manager->GameEnded && engine.time().timeScale == 0.0f && tapScreen->activeSelf();
  }

  testing_support::TempFolder folder;
  mutable Engine engine{EngineSettings{folder.path(), 1}};
  GameManager* manager = nullptr;
  SceneObject* panel = nullptr;
  SceneObject* levels = nullptr;
  SceneObject* tempCubes = nullptr;
  BeforeStartLevelScreenController* screen = nullptr;
  ui::Image* keepGoingImage = nullptr;
  SceneObject* hint = nullptr;
  SceneObject* aimButton = nullptr;
  ui::Image* aimImage = nullptr;
  ui::Button* aimClick = nullptr;
  ui::Image* bar = nullptr;
  SceneObject* tapScreen = nullptr;
  TabToStart* tab = nullptr;
  SceneObject* finishline = nullptr;
  SceneObject* camera = nullptr;
  SceneObject* muzzle = nullptr;
  SceneObject* karakter = nullptr;
  SceneObject* slider = nullptr;
  SceneObject* startLine = nullptr;
  ShooterController* follower = nullptr;
  animation::Animator* fade = nullptr;
  LevelChanger* changer = nullptr;
  Ref<SceneObject> looseBullet;

 private:
  SceneObject* label(const std::string& name) {
    SceneObject* o = engine.createObject(name);
    o->addComponent<ui::Text>()->setText("LEVEL 1");
    return o;
  }
  SceneObject* bulletTemplate() {
    SceneObject* root = engine.createStaged("PrismBullet");
    root->setTag("ShooterBullet");
    stage<Rigidbody>(root);
    stage<MeshCollider>(root);
    engine.makeAsset(root);
    return root;
  }
  SceneObject* shooterTemplate() {
    SceneObject* root = engine.createStaged("PrismSign");
    root->setTag("ShooterSign");
    engine.makeAsset(root);
    return root;
  }
  template <class T>
  void stage(SceneObject* object) {
    engine.stageComponent(object, std::make_unique<T>(), ComponentRegistry::instance().typeFor<T>());
  }
};

struct Outcome {
  const char* what;
  int stage;
  int level;
  std::int32_t flag;
  bool go;
  // What follows, checked once the frame is over.
  int scene;
  int activeLevel;  // index in the container; -1 when another stage was loaded
  bool activeIsPristineCopy;
  bool playing;
  bool paused;
  bool courseReset;
  const char* labels;
  float time;
  int savedLevel;
  int savedStage;
};

TEST(LevelChangerOutcomes, EachCallerAndPositionInTheStage) {
  const Outcome outcomes[] = {
      {"advance within a stage", 0, 0, 1, false, 0, 1, false, false, true, true, "LEVEL 2", 10.0f, 1, 0},
      {"advance from a stage's last level", 0, 2, 1, false, 1, -1, false, false, false, false, "", 0.0f, 0, 1},
      {"advance from the last level of the last stage", 1, 2, 1, false, 1, 2, true, false, true, true, "X", 3.0f, 2, 1},
      {"restart", 0, 1, 0, false, 0, 1, true, false, true, true, "LEVEL 2", 10.0f, 1, 0},
      {"restart on a stage's last level", 0, 2, 0, false, 0, 2, true, false, true, true, "LEVEL 3", 10.0f, 2, 0},
      {"go", 0, 1, 0, true, 0, 1, false, true, false, true, "LEVEL 2", 10.0f, 1, 0},
      {"go on a stage's last level", 0, 2, 0, true, 0, 2, false, true, false, false, "X", 10.0f, 2, 0},
  };
  for (const Outcome& o : outcomes) {
    SCOPED_TRACE(o.what);
    LevelScene scene(o.stage, o.level);
    ASSERT_EQ(scene.levels->child(o.level)->tag(), "activelevel");
    scene.playForAWhile();
    const bool restart = o.flag == 0 && !o.go;
    scene.changer->sex(o.flag, o.go);
    if (restart) {
      EXPECT_EQ(scene.levels->child(o.level)->name(), std::to_string(o.level) + "(Clone)");
    }
    EXPECT_TRUE(scene.follower->go.empty());
    const std::string labels = scene.labelText(), labels2 = scene.label2Text();
    const float time = scene.screen->time;
    const bool looseBulletKept = static_cast<bool>(scene.looseBullet);
    scene.engine.runFrame(frame);

    EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::main, "current_level"), o.savedLevel);
    EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::main, "current_stage"), o.savedStage);
    EXPECT_EQ(scene.engine.activeSceneIndex(), o.scene);
    if (o.activeLevel < 0) continue;  // the loaded stage replaced every object

    EXPECT_EQ(scene.levels->childCount(), LevelScene::levelCount) << "a replaced level is gone";
    SceneObject* active = scene.engine.findWithTag("activelevel");
    ASSERT_EQ(active, scene.levels->child(o.activeLevel));
    EXPECT_TRUE(active->activeSelf());
    EXPECT_EQ(active->localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(active->name().find("(Clone)") != std::string::npos, o.activeIsPristineCopy) << active->name();
    for (int i = 0; i < scene.levels->childCount(); ++i) {
      if (i != o.activeLevel) {
        EXPECT_FALSE(scene.levels->child(i)->activeSelf()) << i;
      }
    }
    EXPECT_EQ(o.flag == 0, !scene.looseBullet) << "loose bullets go on a same-level change only";
    EXPECT_TRUE(looseBulletKept) << "removal waits for the end of the frame";

    EXPECT_EQ(scene.paused(), o.paused);
    EXPECT_EQ(scene.manager->GameStarted && !scene.manager->GameEnded, o.playing);
    EXPECT_EQ(labels, o.labels);
    EXPECT_EQ(labels2, o.labels);
    EXPECT_EQ(time, o.time);
    EXPECT_EQ(scene.finishline->position() == finishLineStart, o.courseReset);
    EXPECT_EQ(scene.shooter()->position() == shooterStart, o.courseReset);
    EXPECT_EQ(scene.bar->fillAmount() == 1.0f, o.courseReset) << "the bar is refilled with every reset";
    EXPECT_EQ(!scene.screen->aim_ads, o.paused) << "aim mode ends when play is paused";
  }
}

TEST(LevelChanger, AResetLeavesTheCourseAsAtStartUpAndThePausedScreensFresh) {
  LevelScene scene(0, 0);
  scene.playForAWhile();
  const Ref<SceneObject> rig = scene.engine.createObject("temp_aim", scene.muzzle);
  scene.changer->sex(1, false);
  scene.engine.runFrame(frame);

  EXPECT_EQ(scene.camera->position(), glm::vec3(0.0f, 6.0f, 8.0f));
  EXPECT_EQ(scene.muzzle->position(), glm::vec3(5.0f, 1.2f, 13.0f));
  EXPECT_EQ(scene.karakter->position(), glm::vec3(5.0f, 0.0f, 14.0f));
  EXPECT_EQ(scene.shooter()->rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_TRUE(scene.finishline->getComponent<BoxCollider>()->isTrigger());
  EXPECT_TRUE(scene.finishline->getComponent<Rigidbody>()->isKinematic());
  EXPECT_FALSE(scene.finishline->getComponent<Rigidbody>()->useGravity());
  EXPECT_FALSE(scene.parkedBullet()->getComponent<MeshCollider>()->isTrigger());
  EXPECT_EQ(scene.levels->child(0)->tag(), "Untagged");

  EXPECT_FALSE(rig) << "the aiming rig goes";
  EXPECT_EQ(scene.muzzle->childCount(), 1);
  EXPECT_TRUE(scene.aimButton->activeSelf());
  EXPECT_EQ(scene.aimImage->color(), glm::vec4(1.0f));
  EXPECT_TRUE(scene.aimClick->interactable());
  EXPECT_TRUE(scene.hint->activeSelf());
  EXPECT_EQ(scene.keepGoingImage->color(), glm::vec4(1.0f)) << "the dimmed keep-going button is restored";
}

TEST(LevelChanger, ASameLevelChangeSparesTheParkedTemplateAndBulletsWithAParent) {
  LevelScene scene(0, 1);
  scene.tab->startgame();
  SceneObject* parked = scene.parkedBullet();
  const glm::quat none(1, 0, 0, 0);
  Ref<SceneObject> almostParked = scene.engine.instantiate(*parked, glm::vec3(100.0f, 100.0f, 100.000001f), none);
  Ref<SceneObject> nearParked = scene.engine.instantiate(*parked, glm::vec3(100.0f, 100.0f, 100.001f), none);
  Ref<SceneObject> marker = scene.engine.instantiate(*parked, glm::vec3(1.0f), none, scene.karakter);
  Ref<SceneObject> loose = scene.engine.instantiate(*parked, glm::vec3(1.0f), none);
  scene.changer->sex(0, false);
  scene.engine.runFrame(frame);

  EXPECT_EQ(scene.parkedBullet(), parked);
  EXPECT_TRUE(almostParked) << "closer than 1e-5 counts as parked";
  EXPECT_FALSE(nearParked);
  EXPECT_TRUE(marker);
  EXPECT_FALSE(loose);
}

TEST(LevelChanger, TheFinishLineSlidesToTheStartLineOnlyOnceTheBoxesAreGone) {
  LevelScene scene(0, 0);
  auto sliderZ = [&] { return scene.slider->localPosition().z; };
  scene.engine.runFrame(0.1f);
  EXPECT_EQ(sliderZ(), 50.0f) << "boxes are left";

  scene.engine.destroy(scene.levels->child(0)->child(0)->child(0));
  scene.engine.runFrame(0.1f);  // the box counts until the end of this frame
  scene.engine.runFrame(0.1f);
  EXPECT_NEAR(sliderZ(), 48.0f, 1e-4f) << "20 units a second of game time";

  scene.engine.time().timeScale = 0.0f;
  scene.engine.runFrame(0.1f);
  EXPECT_NEAR(sliderZ(), 48.0f, 1e-4f) << "frozen play, no slide";

  scene.engine.time().timeScale = 1.0f;
  for (int i = 0; i < 10; ++i) scene.engine.runFrame(0.3f);
  EXPECT_EQ(scene.slider->localPosition(), glm::vec3(0.0f, 0.0f, 10.0f)) << "it stops at the start line";
}

TEST(LevelChanger, TheFadeIsTheSameWhateverLevelTextItIsGiven) {
  for (const char* text : {"", "1", "7", "not a level"}) {
    LevelScene scene(0, 0);
    EXPECT_FALSE(scene.fade->enabled()) << "no fade before one is asked for";
    scene.changer->FadeToLevel(text);
    EXPECT_TRUE(scene.fade->enabled()) << text;
    ASSERT_NE(scene.fade->currentClip(), nullptr) << text;
    EXPECT_EQ(scene.fade->currentClip()->name, "Fade") << text;
    EXPECT_TRUE(scene.fade->isPlaying()) << text;
  }
}

TEST(LevelChanger, AFinishedLevelFadesOutAndTheFadesEndSetsUpTheNextLevel) {
  LevelScene scene(0, 0);
  scene.playForAWhile();
  scene.manager->EndGame(1);
  EXPECT_TRUE(scene.manager->GameEnded);
  EXPECT_TRUE(scene.fade->isPlaying());
  EXPECT_EQ(scene.labelText(), "X") << "nothing changes before the fade is over";

  for (int i = 0; i < 30; ++i) scene.engine.runFrame(frame);
  EXPECT_EQ(scene.engine.findWithTag("activelevel"), scene.levels->child(1));
  EXPECT_EQ(scene.labelText(), "LEVEL 2");
  EXPECT_TRUE(scene.paused());
  EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::main, "current_level"), 1);
}

}  // namespace
}  // namespace topple
