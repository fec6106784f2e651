/*
 * Raises a box with two flags that contacts control. A floor contact clears `isair`, which lets
 * onFrame lift the box; a fire contact clears `flag`, which stops the lifting. Nothing here sets
 * either flag back to true, so both changes are final.
 */
#include "course/jumpin_boxes.h"

#include "core/scene_contract.h"
#include "course/obstacle_motion.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/rigidbody.h"

namespace topple {
namespace {

const ComponentRegistration<JumpinBoxes> registration("JumpinBoxes");

}  // namespace

void JumpinBoxes::visitFields(FieldVisitor& fields) {
  fields("flag", flag);
  fields("isair", isair);
  fields("height", height);
  fields("speed", speed);
  fields("rb", rb);
}

void JumpinBoxes::onStart() { rb = object().getComponent<Rigidbody>(); }

void JumpinBoxes::onFrame() {
  if (!flag || isair) return;
  const glm::vec3 here = object().localPosition();
  const float step = speed * engine().time().deltaTime;
  // The target reuses the current x and z, so only the height changes. Once there, the same call
  // pulls the box back whenever physics moves it off that height.
  object().setLocalPosition(moveTowards(here, {here.x, height, here.z}, step));
}

void JumpinBoxes::onContactBegin(const Contact& contact) {
  if (otherIsTagged(contact, contract::tag::floor)) {
    isair = false;
  } else if (otherIsTagged(contact, contract::tag::fire)) {
    flag = false;
    unfreezeRotation(rb.get());
  }
}

}  // namespace topple
