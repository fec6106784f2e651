/*
 * Computes the obstacles' scripted steps and tag tests without keeping state of its own: running
 * values live with the caller, and the physics hand-over changes the box's own components.
 */
#include "course/obstacle_motion.h"

#include "core/scene_contract.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/contact.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"

namespace topple {

glm::vec3 moveTowards(glm::vec3 from, glm::vec3 to, float maxDistance) {
  const glm::vec3 gap = to - from;
  const float distance = glm::length(gap);
  // Returning here also keeps the division below away from a zero length, even with a negative
  // `maxDistance`.
  if (distance <= maxDistance || distance == 0.0f) return to;
  return from + gap / distance * maxDistance;
}

void sweepBetween(float& running, std::int32_t& speed, float low, float high, float frameTime) {
  running += frameTime * static_cast<float>(speed);
  if (running >= high) {
    // Without the pin a value still outside on the next frame would flip the speed again. With
    // `high` at 5, speed 3 and a 0.1 s frame, 4.9 becomes 5.2 and is stored as 5 with speed -3.
    running = high;
    speed = -speed;
  } else if (running <= low) {
    running = low;
    speed = -speed;
  }
}

bool otherIsTagged(const Contact& contact, std::string_view tag) {
  return contact.other != nullptr && contact.other->tag() == tag;
}

bool otherCarriesATag(const Contact& contact) {
  return contact.other != nullptr && contact.other->tag() != contract::tag::untagged;
}

void unfreezeRotation(Rigidbody* body) {
  // Only the rotation bits are cleared; frozen positions stay frozen.
  if (body != nullptr) body->setConstraints(body->constraints() & ~Rigidbody::FreezeRotation);
}

void dropToPhysics(SceneObject& box) {
  if (auto* collider = box.getComponent<MeshCollider>()) collider->setTrigger(false);
  auto* body = box.getComponent<Rigidbody>();
  if (body == nullptr) return;
  body->setKinematic(false);
  body->setUseGravity(true);
  unfreezeRotation(body);
}

}  // namespace topple
