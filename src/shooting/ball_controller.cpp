/*
 * Starts play through the shared GameManager while the pointer is held, then places the object
 * relative to the camera in the late frame.
 */
#include "shooting/ball_controller.h"

#include "core/game_manager.h"
#include "core/scene_helpers.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/input/input.h"
#include "shooting/shooter_controller.h"

namespace topple {
namespace {

const ComponentRegistration<BallController> registration("BallController");

}  // namespace

void BallController::visitFields(FieldVisitor& v) { v("minCamDistance", minCamDistance); }

void BallController::onFrame() {
  GameManager* gm = GameManager::singleton.get();
  if (gm == nullptr || gm->GameEnded || !pointerHeld()) return;
  // Repeated on every frame of the hold, so health is put back to 1 throughout it, not just at the
  // press.
  gm->GameStarted = true;
  gm->health = 1.0f;
  resumePlayClock(engine());
}

void BallController::onLateFrame() { keepAheadOfMainCamera(object(), minCamDistance); }

bool BallController::pointerHeld() const {
  // An engine without an input system counts as not held.
  const auto* input = engine().system<input::Input>();
  return input != nullptr && input->mouseButton(0);
}

}  // namespace topple
