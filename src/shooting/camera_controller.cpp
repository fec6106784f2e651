/*
 * Moves its object by a fixed amount per physics step once the shared game manager reports the
 * game started.
 */
#include "shooting/camera_controller.h"

#include <glm/glm.hpp>

#include "core/game_manager.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"

namespace topple {
namespace {

const ComponentRegistration<CameraController> registration("CameraController");

}  // namespace

void CameraController::onPhysicsStep() {
  const GameManager* gm = GameManager::singleton.get();
  if (gm == nullptr || !gm->GameStarted) return;
  // With a physics step of 0.02 seconds this is 0.04 units.
  const float step = advanceSpeed * engine().time().fixedDeltaTime;
  object().setPosition(object().position() + glm::vec3(0.0f, 0.0f, step));
}

}  // namespace topple
