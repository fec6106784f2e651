/*
 * Adds the frame's share of `speed` to a running z, lets sweepBetween turn it at the bounds and
 * writes it to the box; a "fire" contact stops this and frees the box's rotation. The level's
 * startin_z and speed double as the sweep's changing state.
 */
#include "course/movin_boxes_up_to_down.h"

#include "core/scene_contract.h"
#include "course/obstacle_motion.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/rigidbody.h"

namespace topple {
namespace {

const ComponentRegistration<MovinBoxesUpToDown> registration("MovinBoxesUpToDown");

}  // namespace

void MovinBoxesUpToDown::visitFields(FieldVisitor& fields) {
  fields("up_z", up_z);
  fields("down_z", down_z);
  fields("startin_z", startin_z);
  fields("speed", speed);
}

void MovinBoxesUpToDown::onFrame() {
  if (!flag) return;
  sweepBetween(startin_z, speed, down_z, up_z, engine().time().deltaTime);
  // x is read back from the box and kept, while y is set to 0 on each moving frame.
  object().setLocalPosition({object().localPosition().x, 0.0f, startin_z});
}

void MovinBoxesUpToDown::onContactBegin(const Contact& contact) {
  if (!otherIsTagged(contact, contract::tag::fire)) return;
  unfreezeRotation(object().getComponent<Rigidbody>());
  flag = false;
}

}  // namespace topple
