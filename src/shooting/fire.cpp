#include "shooting/fire.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/game_manager.h"
#include "core/game_sounds.h"
#include "core/save_load_cache.h"
#include "core/scene_contract.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "shooting/shooter_controller.h"
#include "shooting/tap_shot.h"

namespace topple {
namespace {

const ComponentRegistration<Fire> registration("Fire");

constexpr glm::vec3 vertical{0.0f, 1.0f, 0.0f};
constexpr float markerSpacing = 2.0f;
constexpr float markerScale = 0.3f;
// The cone around the course: a rig outside [coneLow, coneHigh] degrees from the right axis is
// snapped to just inside it, so the snapped rig itself is not outside again.
constexpr float coneLow = 45.0f;
constexpr float coneHigh = 135.0f;
constexpr float snapYaw = 44.9f;
// Bullets fly level and only turn by the heading given at the shot.
constexpr std::int32_t bulletConstraints = Rigidbody::FreezePositionY | Rigidbody::FreezeRotation;

bool levelInPlay() {
  const GameManager* manager = GameManager::singleton.get();
  return manager != nullptr && !manager->GameEnded;
}

const SaveLoadCache::File* boostFileOf(std::int32_t character) {
  switch (character) {
    case 0:
      return &SaveLoadCache::prismboost;
    case 1:
      return &SaveLoadCache::circleboost;
    case 2:
      return &SaveLoadCache::cubeboost;
    default:
      return nullptr;
  }
}

}  // namespace

void Fire::visitFields(FieldVisitor& v) {
  v("FIRE", FIRE);
  v("FIRE_POINT", FIRE_POINT);
  v("t", t);
  v("angle", angle);
  v("recoilForce", recoilForce);
  v("tekGiris", tekGiris);
  v("speed", speed);
  v("speed_range", speed_range);
  v("TrajectoryPointPrefeb", TrajectoryPointPrefeb);
  v("numOfTrajectoryPoints", numOfTrajectoryPoints);
  v("ss", ss);
  v("temp_aim", temp_aim);
  v("aim_btn", aim_btn);
}

void Fire::onStart() {
  speed_speedrange();
  aim();
}

// ---------------------------------------------------------------- aiming

void Fire::aim() {
  if (!aimMode() || levelInPlay()) return;
  SceneObject* muzzle = engine().findWithTag(contract::tag::muzzle);
  if (muzzle == nullptr || !TrajectoryPointPrefeb || numOfTrajectoryPoints < 1) return;
  // The muzzle's own child comes first, so an earlier rig is the next one. Rigs replaced earlier
  // in this frame still count as children until its end: they go too, leaving one rig.
  for (int i = contract::aimingRigChild; i < muzzle->childCount(); ++i) engine().destroy(muzzle->child(i));

  ss = muzzle->position();
  SceneObject* rig = engine().createObject(contract::aimingRigName);
  rig->setPosition(ss);
  temp_aim = rig;
  for (int i = 0; i < numOfTrajectoryPoints; ++i) makeMarker(*rig, i);
  // The first marker sits in the muzzle itself: the visible row starts one spacing ahead.
  if (auto* renderer = rig->child(0)->getComponent<render::MeshRenderer>()) renderer->setEnabled(false);
  rig->setParent(muzzle, true);
  if (SceneObject* button = aim_btn.get()) button->setActive(false);
}

void Fire::makeMarker(SceneObject& rig, int index) {
  SceneObject* marker = engine().instantiate(*TrajectoryPointPrefeb.get(), rig.position(), glm::quat(1, 0, 0, 0));
  if (auto* collider = marker->getComponent<Collider>()) collider->setEnabled(false);
  marker->setPosition({ss.x, ss.y, ss.z + markerSpacing * static_cast<float>(index)});
  if (auto* body = marker->getComponent<Rigidbody>()) {
    body->setConstraints(Rigidbody::FreezeAll);
    body->setUseGravity(false);
  }
  marker->setLocalScale(glm::vec3(markerScale));
  marker->setParent(&rig, true);
}

void Fire::onPhysicsStep() {
  if (!aimMode()) return;
  SceneObject* rig = temp_aim.get();
  // Aim mode granted during play builds no rig until the next aim call outside play.
  if (rig == nullptr) return;
  const bool inPlay = levelInPlay();
  angle = angleToRight(rig->forward());
  clampToCone(*rig, inPlay);

  const input::Input* input = touches();
  if (input == nullptr || input->touchCount() != 1 || input->touch(0).phase != input::TouchPhase::Moved) return;
  if (!castThrough(input->touch(0))) return;
  // The angle from before the clamp: a step that snapped the rig does not also turn it.
  if (!inPlay || angle < coneLow || angle > coneHigh) return;
  rig->rotateLocal(vertical, input->axis("Mouse X"));
}

void Fire::clampToCone(SceneObject& rig, bool inPlay) {
  if (angle == 0.0f || !inPlay) return;
  if (angle < coneLow) rig.setLocalEulerAngles({0.0f, snapYaw, 0.0f});
  else if (angle > coneHigh) rig.setLocalEulerAngles({0.0f, -snapYaw, 0.0f});
}

// ---------------------------------------------------------------- firing

void Fire::speed_speedrange() {
  if (const SaveLoadCache::File* file = selection_.kind ? boostFileOf(selection_.kind()) : nullptr) {
    speed_range = SaveLoadCache::firstElement(*file, "speed_range");
    speed = SaveLoadCache::firstElement(*file, "speed");
  }
  // Ready at once: the first touch after a (re)load may fire.
  t = speed_range;
}

void Fire::onFrame() {
  SceneObject* body = FIRE_POINT.get();
  forRecoil = body ? body->getComponent<ShooterController>() : nullptr;
  t += engine().time().fixedDeltaTime;
  if (t > speed_range * 0.25f && tekGiris) {
    shiftLead(recoilForce);
    tekGiris = false;
  }

  const input::Input* input = touches();
  if (input == nullptr || !triggerHeld(*input) || t < speed_range || !levelInPlay()) return;
  // Without its muzzle, its template or, in aim mode, its rig the gun does nothing, kick included.
  SceneObject* muzzle = engine().findWithTag(contract::tag::muzzle);
  SceneObject* bullet = FIRE.get();
  if (muzzle == nullptr || bullet == nullptr || (aimMode() && !temp_aim)) return;
  shiftLead(-recoilForce);
  // A touch that points at nothing costs the kick and leaves the timer running, so the next
  // frame tries again.
  if (!castThrough(input->touch(0))) return;
  shoot(*muzzle, *bullet);
  sounds::play(engine(), sounds::shot(SaveLoadCache::shooterKind()));
  tekGiris = true;
  t = 0.0f;
}

bool Fire::triggerHeld(const input::Input& input) const {
  if (aimMode()) {
    if (input.touchCount() != 1) return false;
    const input::TouchPhase phase = input.touch(0).phase;
    return phase == input::TouchPhase::Stationary || phase == input::TouchPhase::Moved;
  }
  return input.touchCount() >= 1 && input.touch(0).phase == input::TouchPhase::Began;
}

void Fire::shiftLead(float distance) {
  if (ShooterController* follower = forRecoil.get()) follower->minCamDistance += distance;
}

void Fire::shoot(SceneObject& muzzle, SceneObject& bullet) {
  SceneObject* clone = engine().instantiate(bullet, muzzle.position(), glm::quat(1, 0, 0, 0));
  rb = clone->getComponent<Rigidbody>();
  if (Rigidbody* body = rb.get()) body->setConstraints(0);
  // After the clone: the bullet of the frame that emptied the level stays solid.
  makeLaterBulletsPassThrough();

  glm::vec3 velocity;
  if (const SceneObject* rig = aimMode() ? temp_aim.get() : nullptr) {
    velocity = rig->forward() * speed * shotSpeedFactor;
  } else {
    angle = angleToRight(ray.direction);
    velocity = tapShotVelocity(ray.direction, speed);
  }
  clone->rotateLocal(vertical, 90.0f - angle);
  if (Rigidbody* body = rb.get()) {
    body->setConstraints(bulletConstraints);
    body->setVelocity(velocity);
  }
}

void Fire::makeLaterBulletsPassThrough() {
  const SceneObject* boxes = contract::activeLevelBoxes(engine());
  SceneObject* bullet = FIRE.get();
  if (boxes == nullptr || boxes->childCount() > 0 || bullet == nullptr) return;
  if (auto* collider = bullet->getComponent<Collider>()) collider->setTrigger(true);
}

// ---------------------------------------------------------------- shared

bool Fire::aimMode() const { return selection_.aimMode && selection_.aimMode(); }

const input::Input* Fire::touches() const { return engine().system<input::Input>(); }

std::optional<RaycastHit> Fire::castThrough(const input::Touch& touch) {
  const render::Camera* camera = render::Camera::main(engine());
  const PhysicsWorld* world = engine().system<PhysicsWorld>();
  if (camera == nullptr || world == nullptr) return std::nullopt;
  ray = camera->screenPointToRay(touch.position);
  return world->raycast(ray.origin, ray.direction);
}

float Fire::angleToRight(glm::vec3 direction) const {
  const float cosine = glm::dot(glm::normalize(direction), glm::normalize(object().right()));
  return glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
}

}  // namespace topple
