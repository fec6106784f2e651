#include "course/level_cleared.h"

#include "core/game_sounds.h"
#include "core/scene_contract.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace topple {
namespace {

bool activeLevelHasBoxes(const Engine& engine) {
  const SceneObject* boxes = contract::activeLevelBoxes(engine);
  // Without an active level there is nothing to clear.
  return boxes == nullptr || boxes->childCount() > 0;
}

void releaseFinishLine(Engine& engine, SceneObject& finishLine) {
  if (auto* collider = finishLine.getComponent<BoxCollider>()) {
    // Every box that lands after the last one checks again; the line sounds once, as it comes free.
    if (collider->isTrigger()) sounds::play(engine, sounds::finishLine);
    collider->setTrigger(false);
  }
  if (auto* body = finishLine.getComponent<Rigidbody>()) {
    body->setKinematic(false);
    body->setUseGravity(true);
  }
}

void makeBulletsTriggers(const Engine& engine) {
  for (SceneObject* bullet : engine.findObjectsWithTag(contract::tag::bullet))
    for (Collider* collider : bullet->getComponents<Collider>()) collider->setTrigger(true);
}

}  // namespace

void runLevelClearedCheck(Engine& engine, const Ref<SceneObject>& finishLine) {
  if (activeLevelHasBoxes(engine)) return;
  if (SceneObject* line = finishLine.get()) releaseFinishLine(engine, *line);
  makeBulletsTriggers(engine);
}

}  // namespace topple
