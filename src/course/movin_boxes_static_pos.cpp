/*
 * Steers the box towards waypoint `count` each frame; entering a numbered waypoint's trigger
 * computes the next `count`, and a tagged contact ends the route and drops the box. Progress
 * depends on the trigger events, since arriving at the position changes nothing by itself.
 */
#include "course/movin_boxes_static_pos.h"

#include "core/scene_contract.h"
#include "core/scene_helpers.h"
#include "course/obstacle_motion.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"

namespace topple {
namespace {

const ComponentRegistration<MovinBoxesStaticPos> registration("MovinBoxesStaticPos");

}  // namespace

void MovinBoxesStaticPos::visitFields(FieldVisitor& fields) {
  fields("t", t);
  fields("speed", speed);
  fields("count", count);
  fields("s", s);
  fields("sifira_don", sifira_don);
}

void MovinBoxesStaticPos::onFrame() {
  // An index outside the list, as any index is when the list is empty, leaves the box where it is
  // instead of reading past the end.
  if (!flag || count < 0 || count > lastIndex()) return;
  const SceneObject* target = t[static_cast<std::size_t>(count)].get();
  if (target == nullptr) return;
  const float step = speed * engine().time().deltaTime;
  object().setLocalPosition(moveTowards(object().localPosition(), target->localPosition(), step));
}

void MovinBoxesStaticPos::onContactBegin(const Contact& contact) {
  if (!otherCarriesATag(contact)) return;
  dropToPhysics(object());
  flag = false;
}

void MovinBoxesStaticPos::onTriggerEnter(Collider& other) {
  if (other.object().tag() != contract::tag::unbox) return;
  // A guide not named by a whole number is outside the route; `topple check` reports it.
  const std::optional<std::int32_t> reached = readDecimal(other.object().name());
  if (!reached) return;
  count = sifira_don ? nextBackAndForth(*reached) : nextInLoop(*reached);
}

std::int32_t MovinBoxesStaticPos::nextInLoop(std::int32_t reached) const {
  return reached == lastIndex() ? 0 : reached + 1;
}

std::int32_t MovinBoxesStaticPos::nextBackAndForth(std::int32_t reached) {
  if (reached <= 0) s = true;
  const std::int32_t next = reached + (s ? 1 : -1);
  // The turn is set on the way to the last waypoint, not on reaching it. With four waypoints,
  // reaching 2 upwards gives 3 and clears `s`; reaching 3 then gives 2.
  if (next == lastIndex()) s = false;
  return next;
}

}  // namespace topple
