/*
 * Cuts a rope in two stages. A "fire" contact only lowers the hinge's break limits; the end of a
 * contact, whoever the other party is, collects the rope's active objects, destroys their capsule
 * colliders and frees the box. gatherRope must come before dropCapsules, which walks the list it
 * fills.
 */
#include "course/rope.h"

#include "core/scene_contract.h"
#include "course/obstacle_motion.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigidbody.h"

namespace topple {
namespace {

const ComponentRegistration<Rope> registration("Rope");

void gatherActive(SceneObject& from, std::vector<Ref<SceneObject>>& into) {
  // An inactive object ends the walk here, so its whole subtree is left out.
  if (!from.activeInHierarchy()) return;
  into.emplace_back(&from);
  for (SceneObject* child : from.children()) gatherActive(*child, into);
}

}  // namespace

void Rope::visitFields(FieldVisitor& fields) {
  fields("t", t);
  fields("speed", speed);
  fields("box", box);
}

void Rope::onContactBegin(const Contact& contact) {
  if (!otherIsTagged(contact, contract::tag::fire)) return;
  if (auto* hinge = object().getComponent<HingeJoint>()) {
    hinge->setBreakForce(weakenedBreakLimit);
    hinge->setBreakTorque(weakenedBreakLimit);
  }
}

void Rope::onContactEnd(const Contact&) {
  gatherRope();
  dropCapsules();
  releaseBox();
}

// The whole rope hangs under the segment's parent; a segment without one is a rope of its own.
void Rope::gatherRope() {
  // Contacts can end more than once, so the list starts afresh each time.
  t.clear();
  SceneObject* rope = object().parent() != nullptr ? object().parent() : &object();
  gatherActive(*rope, t);
}

void Rope::dropCapsules() {
  for (const Ref<SceneObject>& part : t) {
    if (!part || part.get()->tag() == contract::tag::ropeBoxTrigger) continue;
    if (auto* capsule = part.get()->getComponent<CapsuleCollider>()) engine().destroy(capsule);
  }
}

void Rope::releaseBox() {
  SceneObject* hanging = box.get();
  if (hanging == nullptr) return;
  if (auto* joint = hanging->getComponent<FixedJoint>()) engine().destroy(joint);
  // The push's height and depth are the box's own coordinates, as the rope has always pushed.
  const glm::vec3 at = hanging->position();
  // `speed` is the force along x; the push is applied even if the box had no joint to destroy.
  if (auto* body = hanging->getComponent<Rigidbody>()) body->addForce({speed, at.y, at.z}, ForceMode::Force);
}

}  // namespace topple
