#include "flow/before_start_level_screen_controller.h"

#include <charconv>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "core/save_load_cache.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/physics/rigidbody.h"
#include "shooting/fire.h"

namespace topple {
namespace {

const ComponentRegistration<BeforeStartLevelScreenController> registration("BeforeStartLevelScreenController");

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

// Element 0 of a float array in a save file; a missing or empty array reads 0.
float firstElement(const SaveLoadCache::File& file, const std::string& key) {
  const std::optional<std::vector<float>> values = SaveLoadCache::Load_double(file, key);
  return values && !values->empty() ? values->front() : 0.0f;
}

std::optional<std::int32_t> parseKind(const std::string& text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);

}  // namespace

void BeforeStartLevelScreenController::visitFields(FieldVisitor& v) {
  v("character", character);
  v("time", time);
  v("aim_ads", aim_ads);
}

void BeforeStartLevelScreenController::SelectCharacther(bool keepKind, Fire* fire, const std::string& kindText) {
  // Text that is no decimal number (no caller sends one) keeps the current kind.
  if (kindText.empty()) {
    character = SaveLoadCache::Load(SaveLoadCache::main, "current_object");
  } else if (const std::optional<std::int32_t> kind = parseKind(kindText)) {
    character = *kind;
  }
  if (fire != nullptr) FireController = fire;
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
  // The shop puts skin last_selected_skin on the kind's templates here once it exists, so the
  // clones made next carry it; until then every kind is built as its templates stand.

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
  scale = firstElement(kind.boost, "scale");
}

void BeforeStartLevelScreenController::RemoveShooterPrefab() {
  for (const char* tag : {"ShooterSign", "ShooterBullet"}) {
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
  if (!keepFactor) scale = firstElement(SaveLoadCache::prismboost, "scale");
  Fire* gun = FireController.get();
  if (gun == nullptr) return;
  const glm::vec3 size(scale, 1.0f, scale);
  if (SceneObject* bullet = gun->FIRE.get()) bullet->setLocalScale(size);
  if (SceneObject* shooter = gun->FIRE_POINT.get()) shooter->setLocalScale(size);
}

}  // namespace topple
