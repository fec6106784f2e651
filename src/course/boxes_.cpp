/*
 * Schedules a striking object tagged as fire for removal 0.3 seconds after the contact begins,
 * which leaves it time to push the box.
 */
#include "course/boxes_.h"

#include "core/scene_contract.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/physics/contact.h"

namespace topple {
namespace {

const ComponentRegistration<Boxes_> registration("Boxes_");

}  // namespace

void Boxes_::onContactBegin(const Contact& contact) {
  if (contact.other != nullptr && contact.other->tag() == contract::tag::fire)
    engine().destroy(contact.other, fireLinger);
}

}  // namespace topple
