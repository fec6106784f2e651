#include "shooting/bullet_strike.h"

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
  if (contact.other == nullptr || contract::splitTag(contact.other->tag()).front() != contract::boxTagPrefix) return;
  if (auto* renderer = contact.other->getComponent<render::MeshRenderer>()) StrikeFlash::flash(engine(), *renderer);
}

}  // namespace topple
