// The shooter build: the chosen kind's bullet template and body cloned from their templates and
// handed to the gun, sized by the boost, the kind remembered in the main save file.
#include "flow/before_start_level_screen_controller.h"

#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/save_load_cache.h"
#include "core/scene_contract.h"
#include "core/scene_helpers.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"
#include "shooting/fire.h"

namespace topple {
namespace {

// What belongs to one shooter kind. Any kind but prism (0) and circle (1) is built as the cube.
struct KindAssets {
  const SaveLoadCache::File& skins;
  const SaveLoadCache::File& boost;
  const char* bulletPath;
  const char* bodyPath;
};

KindAssets assetsOf(std::int32_t character) {
  switch (character) {
    case 0:
      return {SaveLoadCache::prismskins, SaveLoadCache::prismboost, "Prefabs/ShooterPrefabs/PrismBullet",
              "Prefabs/ShooterPrefabs/PrismSign"};
    case 1:
      return {SaveLoadCache::circleskins, SaveLoadCache::circleboost, "Prefabs/ShooterPrefabs/CylinderBullet",
              "Prefabs/ShooterPrefabs/CylinderSign"};
    default:
      return {SaveLoadCache::cubeskins, SaveLoadCache::cubeboost, "Prefabs/ShooterPrefabs/CubeBullet",
              "Prefabs/ShooterPrefabs/CubeSign"};
  }
}

const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);

}  // namespace

void BeforeStartLevelScreenController::arm(Fire* gun) {
  FireController = gun;
  if (gun == nullptr) return;
  const Ref<BeforeStartLevelScreenController> self(this);
  gun->follow({.aimMode = [self] { return self && self.get()->aim_ads; },
               .kind = [self] { return self ? self.get()->character : -1; }});
}

void BeforeStartLevelScreenController::SelectCharacther(bool keepKind, Fire* fire, const std::string& kindText) {
  // Text that is no decimal number (no caller sends one) keeps the current kind; a number that
  // is no kind is the prism, as a damaged save's kind is.
  if (kindText.empty()) {
    character = SaveLoadCache::shooterKind();
  } else if (const std::optional<std::int32_t> kind = readDecimal(kindText)) {
    character = *kind >= 0 && *kind < contract::shooterKinds ? *kind : 0;
  }
  if (fire != nullptr) arm(fire);
  if (!keepKind) character = character == 2 ? 0 : character + 1;

  RemoveShooterPrefab();
  buildKind();
  if (Fire* gun = FireController.get()) gun->aim();
  set_scale(true);
  if (Fire* gun = FireController.get()) gun->speed_speedrange();
  SaveLoadCache::Save(SaveLoadCache::main, "current_object", character);
}

void BeforeStartLevelScreenController::buildKind() {
  const KindAssets kind = assetsOf(character);
  last_selected_skin = SaveLoadCache::Load(kind.skins, "last_selected");
  // On the templates, so that the clones made next carry it.
  if (putOnSkin_) putOnSkin_(character, std::to_string(character), std::to_string(last_selected_skin));

  const SceneObject* bulletTemplate = getir_lan(kind.bulletPath);
  temp_bullet = bulletTemplate ? engine().instantiate(*bulletTemplate, bullet_pos, identity) : nullptr;
  if (SceneObject* parked = temp_bullet.get())
    if (auto* body = parked->getComponent<Rigidbody>()) body->setConstraints(Rigidbody::FreezeAll);

  const SceneObject* bodyTemplate = getir_lan(kind.bodyPath);
  SceneObject* shooter = bodyTemplate ? engine().instantiate(*bodyTemplate, ShooterStartPos, identity) : nullptr;
  if (Fire* gun = FireController.get()) {
    gun->TrajectoryPointPrefeb = temp_bullet;
    gun->FIRE = temp_bullet;
    gun->FIRE_POINT = shooter;
  }
  scale = SaveLoadCache::scaleFactor(kind.boost);
}

void BeforeStartLevelScreenController::RemoveShooterPrefab() {
  for (const char* tag : {contract::tag::shooterBody, contract::tag::bullet}) {
    const std::vector<SceneObject*> found = engine().findObjectsWithTag(tag);
    RemoveShooterByTag.assign(found.begin(), found.end());
    for (SceneObject* object : found) engine().destroy(object);
  }
}

SceneObject* BeforeStartLevelScreenController::getir_lan(const std::string& path) {
  return engine().loadResource(path);
}

void BeforeStartLevelScreenController::set_scale(bool keepFactor) {
  // The shop writes every size upgrade to all three boost files alike: the prism's serves all.
  if (!keepFactor) scale = SaveLoadCache::scaleFactor(SaveLoadCache::prismboost);
  Fire* gun = FireController.get();
  if (gun == nullptr) return;
  const glm::vec3 size(scale, 1.0f, scale);
  if (SceneObject* bullet = gun->FIRE.get()) bullet->setLocalScale(size);
  if (SceneObject* shooter = gun->FIRE_POINT.get()) shooter->setLocalScale(size);
}

}  // namespace topple
