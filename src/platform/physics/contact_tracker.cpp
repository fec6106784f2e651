/*
 * Turns Bullet's manifold callbacks into contact and trigger events for components. The callbacks
 * count the manifolds of each collider pair and queue the pairs whose touch may have begun or
 * ended. takeEvents then compares those counts with what was already reported, and deliver calls
 * the hooks on both sides. Handlers thus run when deliver is called and not inside a Bullet
 * callback.
 */
#include "platform/physics/contact_tracker.h"

#include <algorithm>
#include <functional>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics_body.h"

namespace topple {
namespace {

constexpr HookMask contactHooks = static_cast<HookMask>(Hook::ContactBegin) | static_cast<HookMask>(Hook::ContactEnd);
constexpr HookMask triggerHooks = static_cast<HookMask>(Hook::TriggerEnter);

ContactTracker* trackerOf(const btPersistentManifold& manifold) {
  PhysicsBody* body = PhysicsBody::of(*manifold.getBody0());
  return body != nullptr ? &body->tracker() : nullptr;
}

void onManifoldStarted(btPersistentManifold* const& manifold) {
  if (ContactTracker* tracker = trackerOf(*manifold)) tracker->manifoldStarted(*manifold);
}

void onManifoldEnded(btPersistentManifold* const& manifold) {
  if (ContactTracker* tracker = trackerOf(*manifold)) tracker->manifoldEnded(*manifold);
}

// Two solids raise contacts when at least one of them is simulated; a trigger raises entries
// with anything when at least one side has a Rigidbody.
bool raisesEvents(const PhysicsBody& a, const PhysicsBody& b, bool trigger) {
  if (trigger) return a.motion() != PhysicsBody::Motion::Static || b.motion() != PhysicsBody::Motion::Static;
  return a.motion() == PhysicsBody::Motion::Dynamic || b.motion() == PhysicsBody::Motion::Dynamic;
}

// Looks at component types and not at whether they are enabled, since that can change before
// delivery; deliver checks it then.
bool listens(const SceneObject& object, HookMask hooks) {
  return std::any_of(object.components().begin(), object.components().end(),
                     [hooks](const auto& c) { return (c->type().hooks() & hooks) != 0; });
}

glm::vec3 velocityAt(const btCollisionObject& object, const btVector3& point) {
  const btRigidBody* rigid = btRigidBody::upcast(&object);
  // Bullet wants the point relative to the centre of mass, and the result includes the body's
  // spin. An object that is no rigid body counts as still.
  return rigid != nullptr ? toGlm(rigid->getVelocityInLocalPoint(point - rigid->getCenterOfMassPosition()))
                          : glm::vec3(0.0f);
}

}  // namespace

std::size_t ContactTracker::PairKeyHash::operator()(const PairKey& k) const {
  // Ids 1 and 2 give 0x100000002, which becomes 0x200000004 for solids and 0x200000005 for a
  // trigger. Doubling drops the top bit of low, which at worst makes two keys share a hash.
  const std::uint64_t ids = (static_cast<std::uint64_t>(k.low) << 32) | k.high;
  return std::hash<std::uint64_t>{}(ids * 2 + (k.trigger ? 1 : 0));
}

void ContactTracker::install() {
  // These callbacks are globals in Bullet, shared by all worlds, which is why the tracker is
  // looked up from each manifold.
  gContactStartedCallback = onManifoldStarted;
  gContactEndedCallback = onManifoldEnded;
}

void ContactTracker::clear() {
  pairs_.clear();
  manifolds_.clear();
  queued_.clear();
}

void ContactTracker::manifoldStarted(const btPersistentManifold& manifold) {
  // The first contact point is read below, so an empty manifold has to stop here.
  if (muted_ || manifold.getNumContacts() == 0) return;
  const btCollisionObject& a = *manifold.getBody0();
  const btCollisionObject& b = *manifold.getBody1();
  PhysicsBody* bodyA = PhysicsBody::of(a);
  PhysicsBody* bodyB = PhysicsBody::of(b);
  if (bodyA == nullptr || bodyB == nullptr) return;
  const btManifoldPoint& point = manifold.getContactPoint(0);
  ColliderEntry* entryA = bodyA->entryAt(a, point.m_index0);
  ColliderEntry* entryB = bodyB->entryAt(b, point.m_index1);
  if (entryA == nullptr || entryB == nullptr) return;
  const bool trigger = !a.hasContactResponse() || !b.hasContactResponse();
  if (!raisesEvents(*bodyA, *bodyB, trigger)) return;
  const HookMask hooks = trigger ? triggerHooks : contactHooks;
  // A pair nobody listens to is not recorded at all, so a listener added during the touch hears
  // neither its begin nor its end from this manifold.
  if (!listens(bodyA->object(), hooks) && !listens(bodyB->object(), hooks)) return;

  // Bullet may name the two bodies in either order. Putting the lower id on side 0 gives one key
  // for both: ids 7 and 3 make low 3, high 7.
  const bool aIsLow = entryA->id < entryB->id;
  const PairKey key{std::min(entryA->id, entryB->id), std::max(entryA->id, entryB->id), trigger};
  manifolds_[&manifold] = key;
  PairState& state = pairs_[key];
  // Two colliders can share several manifolds; only the first can begin a touch.
  if (state.manifolds++ > 0) return;
  // A pair that parted and met again before takeEvents is still marked reported. It keeps its
  // earlier parties and raises no event.
  if (!state.reported) {
    Parties& parties = state.parties;
    parties.colliders[0] = (aIsLow ? entryA : entryB)->collider;
    parties.colliders[1] = (aIsLow ? entryB : entryA)->collider;
    parties.objects[0] = &(aIsLow ? bodyA : bodyB)->object();
    parties.objects[1] = &(aIsLow ? bodyB : bodyA)->object();
    const btVector3 at = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
    parties.point = toGlm(at);
    // Bullet's normal points from body 1 towards body 0.
    parties.normal = toGlm(aIsLow ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
    // Worked out as a minus b, then negated if b has the lower id, so parties holds side 0's view.
    const glm::vec3 relative = velocityAt(a, at) - velocityAt(b, at);
    parties.relativeVelocity = aIsLow ? relative : -relative;
  }
  queue(key, state);
}

void ContactTracker::manifoldEnded(const btPersistentManifold& manifold) {
  if (muted_ || manifolds_.empty()) return;
  auto it = manifolds_.find(&manifold);
  // Manifolds that manifoldStarted turned away were not recorded, so their end is ignored.
  if (it == manifolds_.end()) return;
  // Copied, because the erase below destroys the stored key.
  const PairKey key = it->second;
  manifolds_.erase(it);
  auto pair = pairs_.find(key);
  // The pair stays in pairs_ at a count of zero, because takeEvents still needs its parties for
  // the end event.
  if (pair != pairs_.end() && --pair->second.manifolds == 0) queue(key, pair->second);
}

void ContactTracker::queue(const PairKey& key, PairState& state) {
  // A key is queued once however often its pair changes, so a pair yields at most one event per
  // takeEvents.
  if (state.queued) return;
  state.queued = true;
  queued_.push_back(key);
}

std::vector<ContactTracker::Event> ContactTracker::takeEvents() {
  std::vector<Event> events;
  for (const PairKey& key : queued_) {
    auto it = pairs_.find(key);
    if (it == pairs_.end()) continue;
    PairState& state = it->second;
    state.queued = false;
    // Only the net change counts: a pair that met and parted since the last call was never
    // reported, so it is dropped without an event.
    if (state.manifolds > 0) {
      if (!state.reported) events.push_back({key, true, state.parties});
      state.reported = true;
      continue;
    }
    // Triggers have no exit moment; the pair is only forgotten, so that a new touch enters again.
    if (state.reported && !key.trigger) events.push_back({key, false, state.parties});
    pairs_.erase(it);
  }
  queued_.clear();
  // The queue follows the order of Bullet's callbacks; sorting makes delivery follow the keys
  // instead.
  std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.key < b.key; });
  return events;
}

void ContactTracker::deliver() {
  // takeEvents empties the queue before the first handler runs, so a pair queued by a handler's
  // actions waits for the next call.
  if (queued_.empty()) return;
  // Handlers may change the scene freely: what they do to bodies reaches Bullet at the next step.
  for (const Event& event : takeEvents()) {
    deliver(event, 0);
    deliver(event, 1);
  }
}

void ContactTracker::deliver(const Event& event, int side) {
  SceneObject* receiver = event.parties.objects[side].get();
  if (receiver == nullptr || !receiver->activeInHierarchy()) return;
  const Hook hook = event.key.trigger ? Hook::TriggerEnter : event.begin ? Hook::ContactBegin : Hook::ContactEnd;
  // A handler may add components to its object; those wait for the next event.
  std::vector<Ref<Component>> handlers;
  for (const auto& c : receiver->components())
    if (c->type().implements(hook)) handlers.emplace_back(c.get());
  for (const Ref<Component>& handler : handlers) {
    Component* component = handler.get();
    // An earlier handler may have destroyed or disabled this component, so it is checked right
    // before its call.
    if (component == nullptr || !component->isActiveAndEnabled()) continue;
    if (hook == Hook::TriggerEnter) {
      Collider* other = event.parties.colliders[1 - side].get();
      // Returns and doesn't continue: onTriggerEnter takes a reference, so no remaining handler
      // could be called either. A contact passes the missing collider on as nullptr.
      if (other == nullptr) return;
      component->onTriggerEnter(*other);
      continue;
    }
    Contact contact;
    contact.thisCollider = event.parties.colliders[side].get();
    contact.otherCollider = event.parties.colliders[1 - side].get();
    contact.other = event.parties.objects[1 - side].get();
    if (event.begin) {
      // Side 1 sees the stored values reversed: a normal of (0, 1, 0) reaches it as (0, -1, 0).
      // The point is the same for both.
      const float sign = side == 0 ? 1.0f : -1.0f;
      contact.point = event.parties.point;
      contact.normal = sign * event.parties.normal;
      contact.relativeVelocity = sign * event.parties.relativeVelocity;
      component->onContactBegin(contact);
    } else {
      component->onContactEnd(contact);
    }
  }
}

}  // namespace topple
