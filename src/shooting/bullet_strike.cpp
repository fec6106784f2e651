#include "shooting/bullet_strike.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "core/game_sounds.h"
#include "core/scene_contract.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/contact.h"
#include "platform/render/mesh_renderer.h"
#include "shooting/strike_flash.h"

namespace topple {
namespace {

const ComponentRegistration<BulletStrike> registration("BulletStrike");

}  // namespace

void BulletStrike::onContactBegin(const Contact& contact) {
  if (contact.other == nullptr || !contract::isBoxTag(contact.other->tag())) return;
  if (auto* renderer = contact.other->getComponent<render::MeshRenderer>()) StrikeFlash::flash(engine(), *renderer);
  // A shot leaves the gun at some tens of units a second; a bullet rolling into a box is barely heard.
  constexpr float loudSpeed = 30.0f;
  const float gain = std::clamp(glm::length(contact.relativeVelocity) / loudSpeed, 0.2f, 1.0f);
  sounds::play(engine(), sounds::crateHit, gain);
}

}  // namespace topple
