/*
 * Swaps the active level by moving the active-level tag and active state between children of one
 * container, and puts the course's objects back where they stood at start-up. A finished level
 * goes from the game manager's callback through FadeToNextLevel to the fade trigger;
 * OnFadeComplete then enters sex, which picks between replaying, finishing the stage and setting
 * up a level. The steps share g, the level being left, so takeActiveLevel has to run before
 * courseReset, and courseReset before activateLevel. Both ways of setting up a waiting level end
 * in pauseForNextTap, which freezes time until play is started again.
 */
#include "flow/level_changer.h"

#include <optional>
#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "core/game_manager.h"
#include "core/save_load_cache.h"
#include "core/scene_contract.h"
#include "core/scene_helpers.h"
#include "core/tab_to_start.h"
#include "flow/before_start_level_screen_controller.h"
#include "flow/level_complete_banner.h"
#include "platform/animation/animator.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "shooting/shooter_controller.h"

namespace topple {
namespace {

const auto registration = ComponentRegistration<LevelChanger>("LevelChanger")
                              .operation("FadeToNextLevel", &LevelChanger::FadeToNextLevel)
                              .operation("FadeToLevel", &LevelChanger::FadeToLevel)
                              .operation("OnFadeComplete", &LevelChanger::OnFadeComplete);

constexpr float finishLineSpeed = 20.0f;
constexpr glm::vec4 opaqueWhite{1.0f};

bool approximatelyEqual(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-5f; }

std::string withoutClones(std::string name) {
  constexpr std::string_view clone = contract::cloneSuffix;
  // Erasing leaves `at` on the text that followed the suffix, so the search goes on from there and
  // repeated suffixes go too: "3(Clone)(Clone)" becomes "3", which readDecimal can take as an
  // index.
  for (auto at = name.find(clone); at != std::string::npos; at = name.find(clone, at)) name.erase(at, clone.size());
  return name;
}

// An unset reference is recorded as the origin; moveTo skips a null object, so for a field left
// unset that origin is not applied to anything.
glm::vec3 positionOf(const SceneObject* object) { return object ? object->position() : glm::vec3(0.0f); }

void moveTo(SceneObject* object, glm::vec3 position) {
  if (object != nullptr) object->setPosition(position);
}

glm::vec3 moveTowards(glm::vec3 from, glm::vec3 to, float maxDistance) {
  const glm::vec3 gap = to - from;
  const float distance = glm::length(gap);
  // Returning the target itself once the step reaches it prevents overshooting: from 0 to 1 with
  // steps of 0.4 the results are 0.4, 0.8 and 1. The zero test matters for a negative step, where
  // the division below would be by zero.
  if (distance <= maxDistance || distance == 0.0f) return to;
  return from + gap / distance * maxDistance;
}

}  // namespace

// Each key is spelled like its member, so finishline and finish_line stay two separate fields.
// State built while running, such as g and the start-up positions, is not visited.
void LevelChanger::visitFields(FieldVisitor& v) {
  v("animator", animator);
  v("tts", tts);
  v("img", img);
  v("aim_btn", aim_btn);
  v("finishline", finishline);
  v("maincam", maincam);
  v("sign_pos", sign_pos);
  v("karakter", karakter);
  v("levels", levels);
  v("temp_cubes", temp_cubes);
  v("finish_line", finish_line);
  v("start_line", start_line);
  v("bsl", bsl);
  v("sc", sc);
  v("control_line", control_line);
  v("banner", banner);
}

void LevelChanger::onStart() {
  // The game manager lies below: it is told what a finished level asks of this changer.
  if (GameManager* manager = GameManager::singleton.get()) {
    // The callback captures a Ref instead of `this` and asks it again on every call, so it does
    // nothing once the Ref gives null.
    const Ref<LevelChanger> self(this);
    manager->whenLevelFinished([self] {
      if (LevelChanger* changer = self.get()) changer->FadeToNextLevel();
    });
  }
  // The fade stays off until FadeToLevel enables it, so its animator does not run while the first
  // level is played.
  if (animation::Animator* fade = animator.get()) fade->setEnabled(false);
  finishline_vec = positionOf(finishline.get());
  maincam_vec = positionOf(maincam.get());
  sign_pos_vec = positionOf(sign_pos.get());
  karakter_vec = positionOf(karakter.get());
  // Taken by tag because no field refers to the shooter body; courseReset looks it up the same way
  // and moves it back to this point.
  shooter_sign_vec = positionOf(engine().findWithTag(contract::tag::shooterBody));
  control_line_vec = positionOf(control_line.get());
}

void LevelChanger::onLateFrame() { slideFinishLine(); }

void LevelChanger::slideFinishLine() {
  const SceneObject* boxes = contract::activeLevelBoxes(engine());
  SceneObject* line = finish_line.get();
  const SceneObject* target = start_line.get();
  // A level without a box container counts as not cleared: the line moves when the container
  // exists and is empty.
  if (boxes == nullptr || boxes->childCount() > 0 || line == nullptr || target == nullptr) return;
  const float step = finishLineSpeed * engine().time().deltaTime;
  // Both positions are local, so the line meets the target in the world when the two share a
  // parent's frame.
  line->setLocalPosition(moveTowards(line->localPosition(), target->localPosition(), step));
}

void LevelChanger::FadeToNextLevel() {
  SceneObject* level = contract::activeLevel(engine());
  // This value of g covers the fade; takeActiveLevel reads the active level afresh when the fade
  // has ended.
  g = level;
  if (LevelCompleteBanner* finished = banner.get()) finished->show();
  FadeToLevel(level ? level->name() : std::string());
}

void LevelChanger::FadeToLevel(const std::string&) {
  animation::Animator* fade = animator.get();
  if (fade == nullptr) return;
  // Enabled before the trigger is set, since onStart switched the animator off.
  fade->setEnabled(true);
  fade->setTrigger(contract::fadeOutTrigger);
}

void LevelChanger::OnFadeComplete() { sex(1, false); }

void LevelChanger::sex(std::int32_t flag, bool go) {
  const std::optional<std::int32_t> level = takeActiveLevel();
  // Without an active level named by its index there is nothing to change.
  if (!level) return;
  // With flag 0 and no go on level 2, the copy replaces child 2 and setUpLevel(2) prepares it.
  // With flag 1 on level 3 of five, setUpLevel(4) follows; on level 4, the last, finishStage runs
  // instead.
  if (flag == 0) replayLevel(*level, go);
  if (onStagesLastLevel(*level, flag, go)) finishStage(*level, go);
  else setUpLevel(*level + flag, go);
}

// An empty result ends sex before any level is changed. It comes from a missing container or from
// a name that is not a decimal index, so renaming the levels' objects stops level changes.
std::optional<std::int32_t> LevelChanger::takeActiveLevel() {
  SceneObject* active = contract::activeLevel(engine());
  g = active;
  _name = active ? withoutClones(active->name()) : std::string();
  if (ShooterController* follower = sc.get()) follower->go.clear();
  if (!levels) return std::nullopt;
  return readDecimal(_name);
}

void LevelChanger::replayLevel(std::int32_t level, bool go) {
  removeLooseBullets();
  if (!go) swapInPristineCopy(level);
  else if (TabToStart* tapScreen = tts.get()) tapScreen->startgame();
}

bool LevelChanger::onStagesLastLevel(std::int32_t level, std::int32_t flag, bool go) const {
  // A restart replaces the level in place and never leaves the stage. With its pristine copy
  // that already follows from the count (the old level still counts until the frame ends); the
  // test keeps a restart without a copy on its level too.
  const bool restart = flag == 0 && !go;
  // Indexes start at 0, so with five children the last level is 4. `levels` is used without a test
  // here because takeActiveLevel has already returned empty if it is unset.
  return !restart && level == levels.get()->childCount() - 1;
}

void LevelChanger::finishStage(std::int32_t level, bool go) {
  const int sceneIndex = engine().activeSceneIndex();
  const bool lastStage = sceneIndex == engine().sceneCount() - 1;
  if (go) return;
  if (!lastStage) {
    // Progress is written before the scene is loaded, so the saved pair names the start of the
    // stage being opened: leaving scene 2 stores level 0 and stage 3.
    SaveLoadCache::Save(SaveLoadCache::main, "current_level", 0);
    SaveLoadCache::Save(SaveLoadCache::main, "current_stage", sceneIndex + 1);
    engine().loadScene(sceneIndex + 1);
    return;
  }
  // The last level of the last stage is played again, as the pristine copy; the labels, the
  // countdown and the saved level stay.
  swapInPristineCopy(level);
  courseReset();
  activateLevel(level);
  pauseForNextTap();
  if (BeforeStartLevelScreenController* screen = bsl.get()) screen->aim_ads = false;
  refillBar();
}

void LevelChanger::setUpLevel(std::int32_t level, bool go) {
  // Players count from 1: index 0 is shown as "LEVEL 1", while the index itself is what gets saved
  // below.
  setLevelLabels(level + 1);
  // After the reset, so that a level that is g itself ends up tagged and active.
  courseReset();
  activateLevel(level);
  BeforeStartLevelScreenController* screen = bsl.get();
  if (!go) {
    pauseForNextTap();
    freshenPreLevelScreen();
  }
  if (screen != nullptr) screen->time = contract::countdownSeconds;
  refillBar();
  SaveLoadCache::Save(SaveLoadCache::main, "current_level", level);
}

void LevelChanger::freshenPreLevelScreen() {
  BeforeStartLevelScreenController* screen = bsl.get();
  if (screen == nullptr) return;
  screen->aim_ads = false;
  SceneObject& screenObject = screen->object();
  if (SceneObject* hint = screenObject.child(contract::screenHintChild)) hint->setActive(true);
  SceneObject* panels = screenObject.child(contract::screenPanelsChild);
  SceneObject* keepGoing = panels ? panels->child(contract::keepGoingPanel) : nullptr;
  if (auto* image = keepGoing ? keepGoing->getComponent<ui::Image>() : nullptr) image->setColor(opaqueWhite);
}

void LevelChanger::removeLooseBullets() {
  const std::vector<SceneObject*> found = engine().findObjectsWithTag(contract::tag::bullet);
  // The member keeps Refs, not the raw pointers of `found`, because the list outlasts the bullets
  // destroyed below.
  RemoveShooterByTag.assign(found.begin(), found.end());
  // The parked template and tagged objects under a parent (the aiming markers) stay.
  for (SceneObject* bullet : found)
    if (bullet->parent() == nullptr && !approximatelyEqual(bullet->position(), contract::parkingPoint))
      engine().destroy(bullet);
}

void LevelChanger::swapInPristineCopy(std::int32_t level) {
  SceneObject* container = levels.get();
  SceneObject* copy = childOf(temp_cubes, contract::pristineCopyChild);
  // Tested before anything is destroyed, so without a copy the old level stays in place and can be
  // replayed as it is.
  if (container == nullptr || copy == nullptr) return;
  if (SceneObject* old = container->child(level)) engine().destroy(old);
  // Stays inactive while it is moved; activateLevel turns it on after courseReset has put the
  // course back.
  copy->setActive(false);
  // The copy takes the old level's place as the container's own child, at the container's
  // origin, whatever placement the holder gave it.
  copy->setParent(container, false);
  // The destroyed level keeps its place in the container until the frame ends. Putting the copy at
  // the same index pushes the old one back by one, so activateLevel(level) finds the copy.
  copy->setSiblingIndex(level);
  copy->setLocalPosition(glm::vec3(0.0f));
}

void LevelChanger::courseReset() {
  moveTo(finishline.get(), finishline_vec);
  moveTo(maincam.get(), maincam_vec);
  moveTo(sign_pos.get(), sign_pos_vec);
  moveTo(karakter.get(), karakter_vec);
  moveTo(engine().findWithTag(contract::tag::shooterBody), shooter_sign_vec);
  moveTo(control_line.get(), control_line_vec);

  // The last box's fall turned the finish line into a falling solid; it waits as a still
  // trigger again.
  if (SceneObject* line = finishline.get()) {
    if (auto* collider = line->getComponent<BoxCollider>()) collider->setTrigger(true);
    if (auto* body = line->getComponent<Rigidbody>()) {
      body->setKinematic(true);
      body->setUseGravity(false);
    }
  }
  if (SceneObject* finished = g.get()) {
    // The tag is taken off here before activateLevel gives it to the next level, so a search for
    // the active level does not meet the old one.
    finished->setTag(contract::tag::untagged);
    finished->setActive(false);
  }
  SceneObject* bullet = engine().findWithTag(contract::tag::bullet);
  if (auto* collider = bullet ? bullet->getComponent<MeshCollider>() : nullptr) collider->setTrigger(false);
}

void LevelChanger::activateLevel(std::int32_t level) {
  SceneObject* container = levels.get();
  SceneObject* target = container ? container->child(level) : nullptr;
  if (target == nullptr) return;
  target->setTag(contract::tag::activeLevel);
  target->setActive(true);
}

void LevelChanger::pauseForNextTap() {
  if (GameManager* manager = GameManager::singleton.get()) manager->GameEnded = true;
  if (TabToStart* tapScreen = tts.get()) tapScreen->object().setActive(true);
  // Stops scaled time; the banner counts on unscaled time and can still run out behind the
  // tap-to-start screen.
  engine().time().timeScale = 0.0f;
  // The count has to exceed the rig's index for that child to exist: index 1 needs at least two
  // children.
  if (SceneObject* muzzle = sign_pos.get(); muzzle != nullptr && muzzle->childCount() > contract::aimingRigChild)
    engine().destroy(muzzle->child(contract::aimingRigChild));
  if (SceneObject* button = aim_btn.get()) {
    button->setActive(true);
    if (auto* image = button->getComponent<ui::Image>()) image->setColor(opaqueWhite);
    if (auto* clickable = button->getComponent<ui::Button>()) clickable->setInteractable(true);
  }
}

void LevelChanger::refillBar() {
  if (ui::Image* bar = img.get()) bar->setFillAmount(1.0f);
  // glm's quaternion constructor takes w first, so this is the identity and the shooter faces its
  // unrotated direction again.
  if (SceneObject* shooter = engine().findWithTag(contract::tag::shooterBody))
    shooter->setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void LevelChanger::setLevelLabels(std::int32_t shownNumber) {
  GameManager* manager = GameManager::singleton.get();
  if (manager == nullptr) return;
  const std::string label = "LEVEL " + std::to_string(shownNumber);
  setLabel(manager->level_text, label);
  setLabel(manager->level_text2, label);
}

}  // namespace topple
