/*
 * Drives the level changer through a small game and compares what it leaves with the expected
 * outcome: which level is active, what is saved, and whether the course, the labels and the paused
 * screens were reset. LevelScene builds the game, and playForAWhile disturbs what a reset
 * restores, so that a value left alone differs from one put back. A change is then asked for
 * through sex, or through EndGame and the fade, and a further frame lets removals finish. Other
 * tests cover the bullets that are spared, the finish line's slide and the fade itself.
 */
#include "flow/level_changer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game_manager.h"
#include "core/save_load_cache.h"
#include "core/scene_contract.h"
#include "core/tab_to_start.h"
#include "flow/before_start_level_screen_controller.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shooting/shooter_controller.h"
#include "support/game_scene.h"

namespace topple {
namespace {

constexpr float frame = 0.02f;

// Two stages of three levels ("0" to "2", each with one box), built by the shared builder with
// the level changer and the control line, opened at the saved stage and level. The tap-to-start
// screen has the saved prism kind built at start-up, before the level changer takes the start
// positions.
class LevelScene {
 public:
  static constexpr int levelCount = 3;

  LevelScene(int stage, int level) {
    // The end of the fade sets up the next level, and a clip reaches its end only if this system
    // advances it.
    engine.addSystem(std::make_unique<animation::AnimationSystem>());
    auto owned = std::make_unique<testing_support::GameContent>(
        2, testing_support::SceneParts{
               .levels = levelCount, .boxesPerLevel = 1, .controlLine = true, .levelChanger = true});
    // Taken before the move: ownership passes to the engine, but the object stays where it is, so
    // the reference holds.
    testing_support::GameContent& content = *owned;
    engine.setContent(std::move(owned));
    engine.openScene(stage);
    // Start-up runs in the first frame, at the end of this constructor, so the saved stage and
    // level and the follower must be in place before then.
    SaveLoadCache::Save(SaveLoadCache::main, "current_stage", stage);
    SaveLoadCache::Save(SaveLoadCache::main, "current_level", level);
    s = &content.scene();
    s->changer->sc = follower = engine.createObject("Follower")->addComponent<ShooterController>();
    s->screen->sc = follower;
    // Noted before a frame has run, as the positions a reset must bring back.
    finishLineStart = s->finishLine->position();
    lineStart = s->controlLineObject->position();
    engine.runFrame(frame);
  }

  // Play started on the active level (so a pristine copy exists), then it went on for a while:
  // everything a level change resets has moved or changed.
  void playForAWhile() {
    s->tapToStart->startgame();
    SceneObject* finishline = s->finishLine;
    finishline->setPosition({0.0f, -3.0f, 20.0f});
    finishline->getComponent<BoxCollider>()->setTrigger(false);
    finishline->getComponent<Rigidbody>()->setKinematic(false);
    s->camera->setPosition({0.0f, 6.0f, 30.0f});
    s->muzzle->setPosition({5.0f, 1.2f, 35.0f});
    s->karakter->setPosition({5.0f, 0.0f, 36.0f});
    s->controlLineObject->setPosition({5.0f, 1.0f, 30.0f});
    shooter()->setPosition({5.0f, 1.2f, 36.0f});
    shooter()->setLocalEulerAngles({0.0f, 30.0f, 0.0f});
    parkedBullet()->getComponent<MeshCollider>()->setTrigger(true);
    // A bullet in flight: it has no parent and is away from the parked position, so a same-level
    // change removes it.
    looseBullet = engine.instantiate(*parkedBullet(), {1.0f, 2.0f, 3.0f}, glm::quat(1, 0, 0, 0));
    // The list only has to hold something, so that a change that empties it can be seen.
    follower->go.push_back(s->level(0));
    s->healthBar->setFillAmount(0.3f);
    s->keepGoingImage->setColor({1.0f, 1.0f, 1.0f, 0.5f});
    s->aimImage->setColor({1.0f, 1.0f, 1.0f, 0.5f});
    s->aimClick->setInteractable(false);
    s->aimButton->setActive(false);
    s->hint->setActive(false);
    s->screen->aim_ads = true;
    s->screen->time = 3.0f;
    // X is a text no level change writes, so finding it afterwards means the labels were left
    // alone. The time of 3 serves the same way against the reset value of 10.
    setLabels("X");
    engine.runFrame(frame);
  }

  void setLabels(const std::string& text) {
    manager().level_text.get()->getComponent<ui::Text>()->setText(text);
    manager().level_text2.get()->getComponent<ui::Text>()->setText(text);
  }
  GameManager& manager() const { return *s->manager; }
  std::string labelText() const { return manager().level_text.get()->getComponent<ui::Text>()->text(); }
  std::string label2Text() const { return manager().level_text2.get()->getComponent<ui::Text>()->text(); }
  SceneObject* shooter() const { return engine.findWithTag("ShooterSign"); }
  // The template is told from bullets in flight by standing at exactly (100, 100, 100). The result
  // is null when no bullet stands there; the tests rely on there being one.
  SceneObject* parkedBullet() const {
    for (SceneObject* bullet : engine.findObjectsWithTag("ShooterBullet"))
      if (bullet->position() == glm::vec3(100.0f)) return bullet;
    return nullptr;
  }
  // All three must hold: the run is over, game time is frozen and the tap-to-start screen is up.
  bool paused() const {
    return manager().GameEnded && engine.time().timeScale == 0.0f && s->tapToStart->object().activeSelf();
  }

  testing_support::TempFolder folder;
  // Declared after the folder so that it is destroyed before it. Mutable so that const helpers
  // such as shooter and paused can use it.
  mutable Engine engine{EngineSettings{folder.path(), 1}};
  testing_support::GameScene* s = nullptr;
  ShooterController* follower = nullptr;
  glm::vec3 finishLineStart{0.0f};
  glm::vec3 lineStart{0.0f};
  Ref<SceneObject> looseBullet;
};

// What each caller of sex leaves, by where the level lies; checked once the frame is over. The
// defaults are a restart in the middle of the first stage.
struct Outcome {
  const char* what;
  int stage = 0;
  int level;
  // 1 advances to the next level, 0 stays on the same one.
  std::int32_t flag = 0;
  // Starts play on the level as it stands instead of restarting it; the rows that set it leave
  // flag at 0.
  bool go = false;
  int scene = 0;
  int activeLevel;  // index in the container; -1 when another stage was loaded
  bool activeIsPristineCopy = true;
  bool playing = false;
  bool paused = true;
  // When false, the finish line, the shooter, the control line and the health bar must still be as
  // playForAWhile left them.
  bool courseReset = true;
  const char* labels;
  float time = 10.0f;
  int savedLevel;
  int savedStage = 0;
};

TEST(LevelChangerOutcomes, EachCallerAndPositionInTheStage) {
  // Levels count from 0, so advancing from 0 activates 1, saves 1 and shows LEVEL 2. Advancing
  // from 2, the last of three, loads stage 1 and saves level 0. Stage 1 is the last of two, so
  // advancing from its level 2 plays that level again from a pristine copy, and the labels and
  // countdown keep the X and 3 of playForAWhile. A go keeps the level's own object, and on a
  // stage's last level it leaves the course and the labels alone too.
  const Outcome outcomes[] = {
      {.what = "advance within a stage",
       .level = 0,
       .flag = 1,
       .activeLevel = 1,
       .activeIsPristineCopy = false,
       .labels = "LEVEL 2",
       .savedLevel = 1},
      {.what = "advance from a stage's last level",
       .level = 2,
       .flag = 1,
       .scene = 1,
       .activeLevel = -1,
       .activeIsPristineCopy = false,
       .paused = false,
       .courseReset = false,
       .labels = "",
       .time = 0.0f,
       .savedLevel = 0,
       .savedStage = 1},
      {.what = "advance from the last level of the last stage",
       .stage = 1,
       .level = 2,
       .flag = 1,
       .scene = 1,
       .activeLevel = 2,
       .labels = "X",
       .time = 3.0f,
       .savedLevel = 2,
       .savedStage = 1},
      {.what = "restart", .level = 1, .activeLevel = 1, .labels = "LEVEL 2", .savedLevel = 1},
      {.what = "restart on a stage's last level", .level = 2, .activeLevel = 2, .labels = "LEVEL 3", .savedLevel = 2},
      {.what = "go",
       .level = 1,
       .go = true,
       .activeLevel = 1,
       .activeIsPristineCopy = false,
       .playing = true,
       .paused = false,
       .labels = "LEVEL 2",
       .savedLevel = 1},
      {.what = "go on a stage's last level",
       .level = 2,
       .go = true,
       .activeLevel = 2,
       .activeIsPristineCopy = false,
       .playing = true,
       .paused = false,
       .courseReset = false,
       .labels = "X",
       .savedLevel = 2},
  };
  for (const Outcome& o : outcomes) {
    SCOPED_TRACE(o.what);
    // Each row gets its own engine and data folder, so nothing saved or moved by one row reaches
    // the next.
    LevelScene scene(o.stage, o.level);
    SceneObject* levels = scene.s->levels;
    ASSERT_EQ(levels->child(o.level)->tag(), "activelevel");
    scene.playForAWhile();
    const bool restart = o.flag == 0 && !o.go;
    scene.s->changer->sex(o.flag, o.go);
    // The copy takes the old level's index within the call itself, before a frame has run:
    // restarting level 1 puts "1(Clone)" at index 1.
    if (restart) {
      EXPECT_EQ(levels->child(o.level)->name(), std::to_string(o.level) + "(Clone)");
    }
    EXPECT_TRUE(scene.follower->go.empty());
    // Read before the frame: a stage load replaces these objects, and a destroyed bullet is still
    // there only until the frame ends.
    const std::string labels = scene.labelText(), labels2 = scene.label2Text();
    const float time = scene.s->screen->time;
    const bool looseBulletKept = static_cast<bool>(scene.looseBullet);
    scene.engine.runFrame(frame);

    EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::main, "current_level"), o.savedLevel);
    EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::main, "current_stage"), o.savedStage);
    EXPECT_EQ(scene.engine.activeSceneIndex(), o.scene);
    // Such a row is done once the saved values and the scene index are checked, so its remaining
    // fields are not compared.
    if (o.activeLevel < 0) continue;  // the loaded stage replaced every object

    EXPECT_EQ(levels->childCount(), LevelScene::levelCount) << "a replaced level is gone";
    SceneObject* active = scene.engine.findWithTag("activelevel");
    // Finding the level by its tag and by its index must give the same object, so the tag has
    // moved along with the change.
    ASSERT_EQ(active, levels->child(o.activeLevel));
    EXPECT_TRUE(active->activeSelf());
    EXPECT_EQ(active->localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(active->name().find("(Clone)") != std::string::npos, o.activeIsPristineCopy) << active->name();
    for (int i = 0; i < levels->childCount(); ++i) {
      if (i != o.activeLevel) {
        EXPECT_FALSE(levels->child(i)->activeSelf()) << i;
      }
    }
    EXPECT_EQ(o.flag == 0, !scene.looseBullet) << "loose bullets go on a same-level change only";
    EXPECT_TRUE(looseBulletKept) << "removal waits for the end of the frame";

    EXPECT_EQ(scene.paused(), o.paused);
    EXPECT_EQ(scene.manager().GameStarted && !scene.manager().GameEnded, o.playing);
    EXPECT_EQ(labels, o.labels);
    EXPECT_EQ(labels2, o.labels);
    EXPECT_EQ(time, o.time);
    // Comparing with courseReset checks both directions: a row that expects no reset fails if the
    // object was put back.
    EXPECT_EQ(scene.s->finishLine->position() == scene.finishLineStart, o.courseReset);
    EXPECT_EQ(scene.shooter()->position() == contract::shooterStartPosition, o.courseReset);
    EXPECT_EQ(scene.s->controlLineObject->position() == scene.lineStart, o.courseReset)
        << "the control line starts every attempt where it stood at start-up";
    EXPECT_EQ(scene.s->healthBar->fillAmount() == 1.0f, o.courseReset) << "the bar is refilled with every reset";
    EXPECT_EQ(!scene.s->screen->aim_ads, o.paused) << "aim mode ends when play is paused";
  }
}

TEST(LevelChanger, AResetLeavesTheCourseAsAtStartUpAndThePausedScreensFresh) {
  LevelScene scene(0, 0);
  // Taken after start-up and before play, as the state to which the reset must return.
  const glm::vec3 camera = scene.s->camera->position(), muzzle = scene.s->muzzle->position(),
                  karakter = scene.s->karakter->position();
  scene.playForAWhile();
  const Ref<SceneObject> rig = scene.engine.createObject("temp_aim", scene.s->muzzle);
  // An advance from level 0, so the level left behind stays in the container and its tag can be
  // checked below.
  scene.s->changer->sex(1, false);
  scene.engine.runFrame(frame);

  EXPECT_EQ(scene.s->camera->position(), camera);
  EXPECT_EQ(scene.s->muzzle->position(), muzzle);
  EXPECT_EQ(scene.s->karakter->position(), karakter);
  EXPECT_EQ(scene.shooter()->rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  SceneObject* finishline = scene.s->finishLine;
  EXPECT_TRUE(finishline->getComponent<BoxCollider>()->isTrigger());
  EXPECT_TRUE(finishline->getComponent<Rigidbody>()->isKinematic());
  EXPECT_FALSE(finishline->getComponent<Rigidbody>()->useGravity());
  EXPECT_FALSE(scene.parkedBullet()->getComponent<MeshCollider>()->isTrigger());
  // The level left behind gives up its tag, so a search for activelevel finds the new one.
  EXPECT_EQ(scene.s->level(0)->tag(), "Untagged");

  EXPECT_FALSE(rig) << "the aiming rig goes";
  // The rig was added as a further child of the muzzle; only the child that belongs there is left.
  EXPECT_EQ(scene.s->muzzle->childCount(), 1);
  EXPECT_TRUE(scene.s->aimButton->activeSelf());
  EXPECT_EQ(scene.s->aimImage->color(), glm::vec4(1.0f));
  EXPECT_TRUE(scene.s->aimClick->interactable());
  EXPECT_TRUE(scene.s->hint->activeSelf());
  EXPECT_EQ(scene.s->keepGoingImage->color(), glm::vec4(1.0f)) << "the dimmed keep-going button is restored";
}

TEST(LevelChanger, ASameLevelChangeSparesTheParkedTemplateAndBulletsWithAParent) {
  LevelScene scene(0, 1);
  scene.s->tapToStart->startgame();
  SceneObject* parked = scene.parkedBullet();
  const glm::quat none(1, 0, 0, 0);
  Ref<SceneObject> almostParked = scene.engine.instantiate(*parked, glm::vec3(100.0f, 100.0f, 100.000001f), none);
  // Off by 0.001, well beyond the 1e-5 within which a bullet counts as parked, so it goes as a
  // loose one.
  Ref<SceneObject> nearParked = scene.engine.instantiate(*parked, glm::vec3(100.0f, 100.0f, 100.001f), none);
  // Given the same position as the loose bullet below; only the parent sets them apart, and that
  // is what spares it.
  Ref<SceneObject> marker = scene.engine.instantiate(*parked, glm::vec3(1.0f), none, scene.s->karakter);
  Ref<SceneObject> loose = scene.engine.instantiate(*parked, glm::vec3(1.0f), none);
  scene.s->changer->sex(0, false);
  scene.engine.runFrame(frame);

  EXPECT_EQ(scene.parkedBullet(), parked);
  EXPECT_TRUE(almostParked) << "closer than 1e-5 counts as parked";
  EXPECT_FALSE(nearParked);
  EXPECT_TRUE(marker);
  EXPECT_FALSE(loose);
}

TEST(LevelChanger, TheFinishLineSlidesToTheStartLineOnlyOnceTheBoxesAreGone) {
  LevelScene scene(0, 0);
  SceneObject* slider = scene.s->changer->finish_line.get();
  const glm::vec3 from = slider->localPosition(), to = scene.s->startLine->localPosition();
  auto travelled = [&] { return glm::distance(slider->localPosition(), from); };
  scene.engine.runFrame(0.1f);
  EXPECT_EQ(travelled(), 0.0f) << "boxes are left";

  // The box lies two levels down: the level's first child holds it.
  scene.engine.destroy(scene.s->level(0)->child(0)->child(0));
  scene.engine.runFrame(0.1f);  // the box counts until the end of this frame
  // The first frame without a box: 20 units a second for 0.1 seconds is 2 units.
  scene.engine.runFrame(0.1f);
  EXPECT_NEAR(travelled(), 2.0f, 1e-4f) << "20 units a second of game time";

  scene.engine.time().timeScale = 0.0f;
  scene.engine.runFrame(0.1f);
  EXPECT_NEAR(travelled(), 2.0f, 1e-4f) << "frozen play, no slide";

  scene.engine.time().timeScale = 1.0f;
  // At 20 units a second these frames allow up to 60 units of travel, so the exact match below
  // also shows that the slide doesn't overshoot.
  for (int i = 0; i < 10; ++i) scene.engine.runFrame(0.3f);
  EXPECT_EQ(slider->localPosition(), to) << "it stops at the start line";
}

TEST(LevelChanger, TheFadeIsTheSameWhateverLevelTextItIsGiven) {
  for (const char* text : {"", "1", "7", "not a level"}) {
    // A new scene for each text, so a fade started by an earlier one can't satisfy the checks.
    LevelScene scene(0, 0);
    animation::Animator* fade = scene.s->fade;
    EXPECT_FALSE(fade->enabled()) << "no fade before one is asked for";
    scene.s->changer->FadeToLevel(text);
    EXPECT_TRUE(fade->enabled()) << text;
    // Fatal on failure, because the next check reads through the clip.
    ASSERT_NE(fade->currentClip(), nullptr) << text;
    EXPECT_EQ(fade->currentClip()->trigger, "FadeOut") << text;
    EXPECT_TRUE(fade->isPlaying()) << text;
  }
}

TEST(LevelChanger, AFinishedLevelFadesOutAndTheFadesEndSetsUpTheNextLevel) {
  LevelScene scene(0, 0);
  scene.playForAWhile();
  // The changer isn't called directly here: the finish goes through the game manager, as it does
  // in play.
  scene.manager().EndGame(1);
  EXPECT_TRUE(scene.manager().GameEnded);
  EXPECT_TRUE(scene.s->fade->isPlaying()) << "the level changer registered its fade with the game manager";
  EXPECT_EQ(scene.labelText(), "X") << "nothing changes before the fade is over";

  // 30 frames of 0.02 seconds give the fade 0.6 seconds to run out and the change that follows it
  // time to finish.
  for (int i = 0; i < 30; ++i) scene.engine.runFrame(frame);
  EXPECT_EQ(scene.engine.findWithTag("activelevel"), scene.s->level(1));
  EXPECT_EQ(scene.labelText(), "LEVEL 2");
  EXPECT_TRUE(scene.paused());
  EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::main, "current_level"), 1);
}

}  // namespace
}  // namespace topple
