#include "flow/level_changer.h"

#include <optional>
#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "core/game_manager.h"
#include "core/save_load_cache.h"
#include "core/scene_helpers.h"
#include "core/tab_to_start.h"
#include "flow/before_start_level_screen_controller.h"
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

// Where the bullet template waits out of play: a bullet there is the template, not a loose one.
constexpr glm::vec3 parkingPoint{100.0f, 100.0f, 100.0f};
constexpr float finishLineSpeed = 20.0f;
constexpr float countdownSeconds = 10.0f;
constexpr glm::vec4 opaqueWhite{1.0f};

bool approximatelyEqual(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-5f; }

std::string withoutClones(std::string name) {
  constexpr std::string_view clone = "(Clone)";
  for (auto at = name.find(clone); at != std::string::npos; at = name.find(clone, at)) name.erase(at, clone.size());
  return name;
}

glm::vec3 positionOf(const SceneObject* object) { return object ? object->position() : glm::vec3(0.0f); }

void moveTo(SceneObject* object, glm::vec3 position) {
  if (object != nullptr) object->setPosition(position);
}

glm::vec3 moveTowards(glm::vec3 from, glm::vec3 to, float maxDistance) {
  const glm::vec3 gap = to - from;
  const float distance = glm::length(gap);
  if (distance <= maxDistance || distance == 0.0f) return to;
  return from + gap / distance * maxDistance;
}

}  // namespace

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
}

void LevelChanger::onStart() {
  if (animation::Animator* fade = animator.get()) fade->setEnabled(false);
  finishline_vec = positionOf(finishline.get());
  maincam_vec = positionOf(maincam.get());
  sign_pos_vec = positionOf(sign_pos.get());
  karakter_vec = positionOf(karakter.get());
  shooter_sign_vec = positionOf(engine().findWithTag("ShooterSign"));
  control_line_vec = positionOf(control_line.get());
}

void LevelChanger::onLateFrame() { slideFinishLine(); }

void LevelChanger::slideFinishLine() {
  const SceneObject* level = engine().findWithTag("activelevel");
  const SceneObject* boxes = level ? level->child(0) : nullptr;
  SceneObject* line = finish_line.get();
  const SceneObject* target = start_line.get();
  if (boxes == nullptr || boxes->childCount() > 0 || line == nullptr || target == nullptr) return;
  const float step = finishLineSpeed * engine().time().deltaTime;
  line->setLocalPosition(moveTowards(line->localPosition(), target->localPosition(), step));
}

void LevelChanger::FadeToNextLevel() {
  SceneObject* level = engine().findWithTag("activelevel");
  g = level;
  FadeToLevel(level ? level->name() : std::string());
}

void LevelChanger::FadeToLevel(const std::string&) {
  animation::Animator* fade = animator.get();
  if (fade == nullptr) return;
  fade->setEnabled(true);
  fade->setTrigger("FadeOut");
}

void LevelChanger::OnFadeComplete() { sex(1, false); }

void LevelChanger::sex(std::int32_t flag, bool go) {
  SceneObject* active = engine().findWithTag("activelevel");
  g = active;
  _name = active ? withoutClones(active->name()) : std::string();
  if (ShooterController* follower = sc.get()) follower->go.clear();
  const std::optional<std::int32_t> index = readDecimal(_name);
  SceneObject* container = levels.get();
  // Without an active level named by its index there is nothing to change.
  if (!index || container == nullptr) return;
  const std::int32_t level = *index;

  const bool restart = flag == 0 && !go;
  if (flag == 0) {
    removeLooseBullets();
    if (go) {
      if (TabToStart* tapScreen = tts.get()) tapScreen->startgame();
    } else {
      swapInPristineCopy(level);
    }
  }

  const int sceneIndex = engine().activeSceneIndex();
  const bool lastStage = sceneIndex == engine().sceneCount() - 1;
  // A restart replaces the level in place and never leaves the stage. With its pristine copy
  // that already follows from the count (the old level still counts until the frame ends); the
  // flag keeps a restart without a copy on its level too.
  if (!restart && level == container->childCount() - 1) {
    if (!lastStage && !go) {
      SaveLoadCache::Save(SaveLoadCache::main, "current_level", 0);
      SaveLoadCache::Save(SaveLoadCache::main, "current_stage", sceneIndex + 1);
      engine().loadScene(sceneIndex + 1);
      return;
    }
    if (go || !lastStage) return;
    // The last level of the last stage is played again, as the pristine copy.
    swapInPristineCopy(level);
    courseReset();
    activateLevel(level);
    pauseForNextTap();
    if (BeforeStartLevelScreenController* screen = bsl.get()) screen->aim_ads = false;
    refillBar();
    return;
  }

  const std::int32_t next = level + flag;
  setLevelLabels(next + 1);
  // After the reset, so that a level that is g itself ends up tagged and active.
  courseReset();
  activateLevel(next);
  BeforeStartLevelScreenController* screen = bsl.get();
  if (!go) {
    pauseForNextTap();
    if (screen != nullptr) {
      screen->aim_ads = false;
      SceneObject& screenObject = screen->object();
      if (SceneObject* hint = screenObject.child(2)) hint->setActive(true);
      SceneObject* panels = screenObject.child(0);
      SceneObject* keepGoing = panels ? panels->child(2) : nullptr;
      if (auto* image = keepGoing ? keepGoing->getComponent<ui::Image>() : nullptr) image->setColor(opaqueWhite);
    }
  }
  if (screen != nullptr) screen->time = countdownSeconds;
  refillBar();
  SaveLoadCache::Save(SaveLoadCache::main, "current_level", next);
}

void LevelChanger::removeLooseBullets() {
  const std::vector<SceneObject*> found = engine().findObjectsWithTag("ShooterBullet");
  RemoveShooterByTag.assign(found.begin(), found.end());
  // The parked template and tagged objects under a parent (the aiming markers) stay.
  for (SceneObject* bullet : found)
    if (bullet->parent() == nullptr && !approximatelyEqual(bullet->position(), parkingPoint))
      engine().destroy(bullet);
}

void LevelChanger::swapInPristineCopy(std::int32_t level) {
  SceneObject* container = levels.get();
  SceneObject* copy = childOf(temp_cubes, 0);
  if (container == nullptr || copy == nullptr) return;
  if (SceneObject* old = container->child(level)) engine().destroy(old);
  copy->setActive(false);
  // The copy takes the old level's place as the container's own child, at the container's
  // origin, whatever placement the holder gave it.
  copy->setParent(container, false);
  copy->setSiblingIndex(level);
  copy->setLocalPosition(glm::vec3(0.0f));
}

void LevelChanger::courseReset() {
  moveTo(finishline.get(), finishline_vec);
  moveTo(maincam.get(), maincam_vec);
  moveTo(sign_pos.get(), sign_pos_vec);
  moveTo(karakter.get(), karakter_vec);
  moveTo(engine().findWithTag("ShooterSign"), shooter_sign_vec);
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
    finished->setTag("Untagged");
    finished->setActive(false);
  }
  SceneObject* bullet = engine().findWithTag("ShooterBullet");
  if (auto* collider = bullet ? bullet->getComponent<MeshCollider>() : nullptr) collider->setTrigger(false);
}

void LevelChanger::activateLevel(std::int32_t level) {
  SceneObject* container = levels.get();
  SceneObject* target = container ? container->child(level) : nullptr;
  if (target == nullptr) return;
  target->setTag("activelevel");
  target->setActive(true);
}

void LevelChanger::pauseForNextTap() {
  if (GameManager* manager = GameManager::singleton.get()) manager->GameEnded = true;
  if (TabToStart* tapScreen = tts.get()) tapScreen->object().setActive(true);
  engine().time().timeScale = 0.0f;
  if (SceneObject* muzzle = sign_pos.get(); muzzle != nullptr && muzzle->childCount() >= 2)
    engine().destroy(muzzle->child(1));
  if (SceneObject* button = aim_btn.get()) {
    button->setActive(true);
    if (auto* image = button->getComponent<ui::Image>()) image->setColor(opaqueWhite);
    if (auto* clickable = button->getComponent<ui::Button>()) clickable->setInteractable(true);
  }
}

void LevelChanger::refillBar() {
  if (ui::Image* bar = img.get()) bar->setFillAmount(1.0f);
  if (SceneObject* shooter = engine().findWithTag("ShooterSign")) shooter->setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void LevelChanger::setLevelLabels(std::int32_t shownNumber) {
  GameManager* manager = GameManager::singleton.get();
  if (manager == nullptr) return;
  const std::string label = "LEVEL " + std::to_string(shownNumber);
  setLabel(manager->level_text, label);
  setLabel(manager->level_text2, label);
}

}  // namespace topple
