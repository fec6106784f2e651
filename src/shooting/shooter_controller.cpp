/*
 * Holds the camera-lead rule that BallController also uses, and records the objects whose triggers
 * are entered. The late-frame hook reads minCamDistance afresh each time, so a change Fire makes
 * to it takes effect at the next late frame. Trigger entries are filtered by tag before they reach
 * go.
 */
#include "shooting/shooter_controller.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/scene_contract.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/field_visitor.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"

namespace topple {
namespace {

const ComponentRegistration<ShooterController> registration("ShooterController");

// The shooter's own parts, course markers and scenery: meeting them is no encounter to record.
constexpr std::array<std::string_view, 8> ignoredTags = {
    contract::tag::karakter,   contract::tag::muzzle,    contract::tag::shooterBody, contract::tag::bullet,
    contract::tag::finishLine, contract::tag::startLine, contract::tag::untagged,    contract::tag::unbox};

bool isIgnored(const std::string& tag) {
  return std::find(ignoredTags.begin(), ignoredTags.end(), tag) != ignoredTags.end();
}

}  // namespace

void keepAheadOfMainCamera(SceneObject& object, float minDistance) {
  const render::Camera* camera = render::Camera::main(object.engine());
  if (camera == nullptr) return;
  glm::vec3 p = object.position();
  const float least = camera->object().position().z + minDistance;
  // With the camera at z 10 and a distance of 3, an object at 12 moves to 13 while one at 15
  // stays.
  if (p.z < least) p.z = least;
  object.setPosition(p);
}

void ShooterController::visitFields(FieldVisitor& v) {
  v("minCamDistance", minCamDistance);
  v("go", go);
}

void ShooterController::onLateFrame() { keepAheadOfMainCamera(object(), minCamDistance); }

void ShooterController::onTriggerEnter(Collider& other) {
  // Nothing here removes entries, so the list grows with each recorded encounter.
  if (!isIgnored(other.object().tag())) go.push_back(&other.object());
}

}  // namespace topple
