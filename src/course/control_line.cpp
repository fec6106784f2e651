/*
 * Moves the line after the muzzle along z each frame and sorts what touches it by tag. While the
 * run is on, a contact leads to removal or to takeHit, then to the level-cleared check; once the
 * run has ended, it goes to the aftermath instead. The split tag in lale is shared between
 * onContactBegin and takeHit, which takes the damage text from its second part.
 */
#include "course/control_line.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/scene_contract.h"
#include "course/damage.h"
#include "course/level_cleared.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/physics/contact.h"
#include "platform/physics/mesh_collider.h"

namespace topple {
namespace {

const ComponentRegistration<ControlLine> registration("ControlLine");

// Lands exactly on the target once the gap fits in one step, so it cannot overshoot. From 0
// towards 3 with a step of 2 it gives 2, then 3; copysign makes the same step work downwards.
float moveTowards(float current, float target, float maxStep) {
  const float gap = target - current;
  return std::abs(gap) <= maxStep ? target : current + std::copysign(maxStep, gap);
}

}  // namespace

void ControlLine::visitFields(FieldVisitor& v) {
  v("lale", lale);
  v("BarFillProgress", BarFillProgress);
  v("crashScreenAnimator", crashScreenAnimator);
  v("finish_line", finish_line);
  v("bsl", bsl);
  v("crashScreen", crashScreen);
  v("sign_pos", sign_pos);
}

// Looks the animator up from crashScreen, replacing whatever crashScreenAnimator held before.
void ControlLine::onCreate() {
  const SceneObject* screen = crashScreen.get();
  crashScreenAnimator = screen ? screen->getComponent<animation::Animator>() : nullptr;
}

void ControlLine::onFrame() {
  const SceneObject* muzzle = sign_pos.get();
  if (muzzle == nullptr) return;
  glm::vec3 position = object().localPosition();
  // With the muzzle at z 20 the target is 15; a frame of 0.02 allows a step of 0.2, so a line at
  // 14 moves to 14.2. Only z changes.
  position.z = moveTowards(position.z, muzzle->localPosition().z - trailDistance, maxSpeed * engine().time().deltaTime);
  object().setLocalPosition(position);
}

void ControlLine::playCrashScreenAnim() { topple::playCrashScreenAnim({bsl, crashScreenAnimator, BarFillProgress}); }

void ControlLine::onContactBegin(const Contact& contact) {
  if (contact.other == nullptr) return;
  lale = contract::splitTag(contact.other->tag());
  const GameManager* manager = GameManager::singleton.get();
  if (manager == nullptr) return;
  // Returning here also skips the level-cleared check, so contacts after the end cannot release
  // the finish line.
  if (manager->GameEnded) {
    aftermath.contactBegan(*contact.other);
    return;
  }
  if (contact.other->tag() == contract::tag::diamond) engine().destroy(contact.other);
  else if (lale.front() == contract::boxTagPrefix) takeHit(*contact.other);
  runLevelClearedCheck(engine(), finish_line);
}

// Runs whether or not the run has ended, so that a box which stops touching is forgotten before a
// continue clears the rest.
void ControlLine::onContactEnd(const Contact& contact) { aftermath.contactEnded(contact.other); }

// Grace skips only the damage; the box is removed either way. A tag without a second part passes
// an empty text to applyDamage.
void ControlLine::takeHit(SceneObject& other) {
  if (!aftermath.inGrace(engine()))
    applyDamage(engine(), lale.size() > 1 ? lale[1] : std::string(), {bsl, crashScreenAnimator, BarFillProgress});
  // A box that reached the line falls through it instead of piling up behind the shooter.
  if (auto* collider = other.getComponent<MeshCollider>()) collider->setTrigger(true);
  engine().destroy(&other);
}

}  // namespace topple
