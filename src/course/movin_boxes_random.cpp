/*
 * Moves the box straight towards its current target each frame; entering a waypoint's trigger
 * picks the next target, and a tagged contact hands the box to physics and stops the moves.
 * Arrival is known from the trigger alone, not from the distance left.
 */
#include "course/movin_boxes_random.h"

#include "core/scene_contract.h"
#include "course/obstacle_motion.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"

namespace topple {
namespace {

const ComponentRegistration<MovinBoxesRandom> registration("MovinBoxesRandom");

}  // namespace

void MovinBoxesRandom::visitFields(FieldVisitor& fields) {
  fields("speed", speed);
  fields("t", t);
  fields("x", x);
}

void MovinBoxesRandom::onStart() {
  if (!x) x = firstWaypoint();
}

Ref<SceneObject> MovinBoxesRandom::firstWaypoint() const { return t.empty() ? Ref<SceneObject>() : t.front(); }

void MovinBoxesRandom::onFrame() {
  const SceneObject* target = x.get();
  if (!flag || target == nullptr) return;
  const float step = speed * engine().time().deltaTime;
  object().setLocalPosition(moveTowards(object().localPosition(), target->localPosition(), step));
}

void MovinBoxesRandom::onContactBegin(const Contact& contact) {
  if (!otherCarriesATag(contact)) return;
  dropToPhysics(object());
  flag = false;
}

void MovinBoxesRandom::onTriggerEnter(Collider& other) {
  const SceneObject& reached = other.object();
  if (reached.tag() != contract::tag::unbox || t.empty()) return;
  x = t[static_cast<std::size_t>(engine().random().range(0, static_cast<std::int32_t>(t.size())))];
  // Waypoints are told apart by name. With A, B and C listed and A just reached, drawing A again
  // gives B instead.
  if (x && x.get()->name() == reached.name()) x = firstWaypointNot(reached.name());
}

Ref<SceneObject> MovinBoxesRandom::firstWaypointNot(const std::string& name) const {
  for (const Ref<SceneObject>& waypoint : t)
    if (waypoint && waypoint.get()->name() != name) return waypoint;
  // No waypoint with another name is left, as with a list of one: the empty target makes onFrame
  // hold the box still.
  return {};
}

}  // namespace topple
