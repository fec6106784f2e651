/*
 * Keeps one Bullet world in step with components that come and go. Rigidbodies and colliders that
 * join or leave are recorded in queues; at the start of a step syncStructure finds the waiting
 * colliders a body, rebuilds or retires the queued bodies and then connects joints. Moves made by
 * code go to Bullet next, and after the simulation poses flow back and events go out. Ray queries
 * read the Bullet world between steps.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/joint_link.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/rigidbody.h"

namespace topple {
namespace {

// "Unlimited": Bullet's ray tests work up to about 1e18 and miss at 1e30.
constexpr float rayLength = 1.0e6f;

// The closest hit on a collider that still takes part; a collider that left since the last step
// (its shape is dropped at the next one) is looked past.
class ClosestLiveHit final : public btCollisionWorld::ClosestRayResultCallback {
 public:
  using ClosestRayResultCallback::ClosestRayResultCallback;

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    PhysicsBody* body = PhysicsBody::of(*result.m_collisionObject);
    // Bullet reports the child index of a compound in m_triangleIndex; a lone convex shape comes
    // without shape info, hence -1.
    const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* hit = body != nullptr ? body->entryAt(*result.m_collisionObject, child) : nullptr;
    // Returning the fraction unchanged does not shorten the ray, so a live collider behind the
    // departed one is still found.
    if (hit == nullptr) return m_closestHitFraction;
    entry = hit;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  ColliderEntry* entry = nullptr;
};

}  // namespace

PhysicsWorld::PhysicsWorld() : bullet_(std::make_unique<BulletWorld>()) {}

PhysicsWorld::~PhysicsWorld() { dropEverything(); }

// Leaves bullet_ null, so sceneCleared has to make a new world before anything else uses it.
void PhysicsWorld::dropEverything() {
  // Bullet's teardown releases the manifolds, whose callbacks reach the bodies: the Bullet world
  // goes first, while the bodies still exist, with the tracker deaf.
  ContactTracker::install();
  tracker_.setMuted(true);
  bullet_.reset();
  joints_.clear();
  bodies_.clear();
  rebuildQueue_.clear();
  newRigidbodyBodies_.clear();
  unhomed_.clear();
  tracker_.clear();
  tracker_.setMuted(false);
  nextColliderId_ = 1;
  structureChanged_ = false;
}

void PhysicsWorld::sceneCleared(Engine&) {
  dropEverything();
  bullet_ = std::make_unique<BulletWorld>();
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(bullet_->world.getGravity()); }

// ---------------------------------------------------------------- components joining and leaving

void PhysicsWorld::add(Rigidbody& rigidbody) {
  auto body = std::make_unique<PhysicsBody>(*bullet_, tracker_, rigidbody.object(), &rigidbody);
  rigidbody.body_ = body.get();
  newRigidbodyBodies_.push_back(body.get());
  rebuildLater(*body);
  bodies_.push_back(std::move(body));
}

void PhysicsWorld::remove(Rigidbody& rigidbody) {
  PhysicsBody* body = std::exchange(rigidbody.body_, nullptr);
  if (body == nullptr) return;
  // The body stays allocated until the next sync, which first moves its live colliders elsewhere
  // and then retires it.
  body->detachRigidbody();
  rebuildLater(*body);
}

void PhysicsWorld::add(Collider& collider) {
  auto entry = std::make_unique<ColliderEntry>();
  entry->collider = &collider;
  entry->id = nextColliderId_++;
  collider.entry_ = entry.get();
  unhomed_.push_back(std::move(entry));
  structureChanged_ = true;
}

void PhysicsWorld::remove(Collider& collider) {
  ColliderEntry* entry = std::exchange(collider.entry_, nullptr);
  if (entry == nullptr) return;
  // A body's entry outlives its collider until the rebuild, because Bullet may still hold its
  // shape; the null marks it as gone. An entry without a body is freed at once.
  entry->collider = nullptr;
  if (entry->body != nullptr) rebuildLater(*entry->body);
  else std::erase_if(unhomed_, [entry](const auto& e) { return e.get() == entry; });
}

void PhysicsWorld::add(Joint& joint) {
  joints_.push_back(std::make_unique<JointLink>(joint));
  joint.link_ = joints_.back().get();
  structureChanged_ = true;
}

void PhysicsWorld::remove(Joint& joint) {
  JointLink* link = std::exchange(joint.link_, nullptr);
  if (link == nullptr) return;
  link->disconnect(*bullet_);
  std::erase_if(joints_, [link](const auto& j) { return j.get() == link; });
}

void PhysicsWorld::rebuildLater(PhysicsBody& body) {
  structureChanged_ = true;
  if (body.queued) return;
  body.queued = true;
  rebuildQueue_.push_back(&body);
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::stepPhysics(Engine& engine, float stepLength) {
  // Bullet drops pending forces on a step of zero length; there is simply no step then.
  if (stepLength <= 0.0f) return;
  ContactTracker::install();
  syncStructure();
  // Moves can send colliders to other bodies or ask for new shapes, and the simulation must see
  // the result, hence the second sync.
  if (pushCodeMoves()) syncStructure();
  // With zero substeps Bullet advances once by exactly stepLength instead of accumulating time and
  // interpolating.
  bullet_->world.stepSimulation(stepLength, 0, stepLength);
  writeBack();
  breakJoints(engine);
  tracker_.deliver();
}

void PhysicsWorld::syncStructure() {
  if (!structureChanged_) return;
  // Cleared first: a call below that queues a body raises it again, so the next step runs one more
  // sync. The order matters: colliders leave their old bodies, then find new ones, then bodies are
  // rebuilt, and only those in the world can take joints.
  structureChanged_ = false;
  releaseOrphanedColliders();
  gatherCollidersUnderNewRigidbodies();
  homeColliders();
  rebuildQueuedBodies();
  connectJoints();
}

void PhysicsWorld::releaseOrphanedColliders() {
  for (PhysicsBody* body : rebuildQueue_) {
    if (!body->retiring()) continue;
    for (auto& entry : body->takeLiveEntries()) unhomed_.push_back(std::move(entry));
  }
}

void PhysicsWorld::gatherCollidersUnderNewRigidbodies() {
  // A Rigidbody added under colliders that already take part (as static ones, or in an
  // ancestor's body) takes them over.
  auto gather = [this](auto& self, SceneObject& object, Rigidbody& rigidbody) -> void {
    for (const auto& component : object.components()) {
      auto* collider = dynamic_cast<Collider*>(component.get());
      ColliderEntry* entry = collider != nullptr ? collider->entry_ : nullptr;
      if (entry == nullptr || entry->body == nullptr || entry->body == rigidbody.body_) continue;
      // A nearer Rigidbody between this collider and the new one keeps it, so the walk can go on
      // through its subtree.
      if (PhysicsBody::liveRigidbodyAbove(*collider) != &rigidbody) continue;
      PhysicsBody& old = *entry->body;
      unhomed_.push_back(old.release(*entry));
      rebuildLater(old);
    }
    for (SceneObject* child : object.children()) self(self, *child, rigidbody);
  };
  // A Rigidbody removed again before the sync is still listed here; its body is retiring and its
  // rigidbody() is null.
  for (PhysicsBody* body : newRigidbodyBodies_)
    if (!body->retiring()) gather(gather, body->object(), *body->rigidbody());
  newRigidbodyBodies_.clear();
}

void PhysicsWorld::homeColliders() {
  auto entries = std::move(unhomed_);
  unhomed_.clear();
  for (auto& entry : entries) {
    PhysicsBody& body = bodyFor(*entry->collider);
    body.adopt(std::move(entry));
    rebuildLater(body);
  }
}

PhysicsBody& PhysicsWorld::bodyFor(Collider& collider) {
  Rigidbody* rigidbody = PhysicsBody::liveRigidbodyAbove(collider);
  return rigidbody != nullptr ? *rigidbody->body_ : staticBodyOf(collider.object());
}

// The static body is found through a collider on the same object that already has one, so
// colliders on one object share a body. With two new ones, the first makes the body and the second
// finds it through the first, because homeColliders adopts each entry before it looks up the next.
PhysicsBody& PhysicsWorld::staticBodyOf(SceneObject& object) {
  for (const auto& component : object.components()) {
    auto* collider = dynamic_cast<Collider*>(component.get());
    ColliderEntry* entry = collider != nullptr ? collider->entry_ : nullptr;
    if (entry != nullptr && entry->body != nullptr && entry->body->isStatic()) return *entry->body;
  }
  bodies_.push_back(std::make_unique<PhysicsBody>(*bullet_, tracker_, object, nullptr));
  return *bodies_.back();
}

void PhysicsWorld::rebuildQueuedBodies() {
  bool retiredAny = false;
  for (PhysicsBody* body : rebuildQueue_) {
    body->queued = false;
    // A Rigidbody's body stays even without colliders, while a static body goes with its last one.
    if (body->retiring() || (body->rigidbody() == nullptr && !body->hasLiveColliders())) {
      retire(*body);
      retiredAny = true;
    } else {
      body->rebuild();
    }
  }
  rebuildQueue_.clear();
  // Freed only after the queue is empty, since the queue holds plain pointers to these bodies.
  if (retiredAny) std::erase_if(bodies_, [](const auto& b) { return b->retired; });
}

void PhysicsWorld::retire(PhysicsBody& body) {
  // Bullet does not take a body's joints out with it. A joint that lost its own body waits for
  // one; one that lost the connected body holds on to the world from the next sync.
  for (auto& link : joints_)
    if (link->uses(body)) link->disconnect(*bullet_);
  body.removeFromWorld();
  body.retired = true;
}

void PhysicsWorld::connectJoints() {
  for (auto& link : joints_) {
    if (link->connected() || link->broken()) continue;
    Joint& joint = link->joint();
    Rigidbody* own = joint.object().getComponent<Rigidbody>();
    if (own == nullptr || own->body_ == nullptr || !own->body_->inWorld()) continue;
    Rigidbody* connected = joint.connectedBody();
    PhysicsBody* other = connected != nullptr ? connected->body_ : nullptr;
    // A connected body that is out of the world, or is the joint's own, counts as none, and the
    // joint is tied to the world instead.
    if (other != nullptr && (!other->inWorld() || other == own->body_)) other = nullptr;
    link->connect(*bullet_, *own->body_, other);
  }
}

bool PhysicsWorld::pushCodeMoves() {
  bool needsSync = false;
  for (auto& body : bodies_) {
    if (body->movedByCode()) {
      auto strays = body->takeStrayEntries();
      // Re-parented under another body, or rescaled into a new shape: rebuilt from where they are.
      for (auto& entry : strays) unhomed_.push_back(std::move(entry));
      // Moving the entries out left the vector's size alone, so it still tells whether any
      // strayed. applyCodeMove is then skipped, as the rebuild places the shapes anew.
      if (!strays.empty() || body->applyCodeMove()) {
        rebuildLater(*body);
        needsSync = true;
      }
    }
    body->followWithSensor();
  }
  return needsSync;
}

void PhysicsWorld::writeBack() {
  for (auto& body : bodies_) body->writeBack();
}

void PhysicsWorld::breakJoints(Engine& engine) {
  for (auto& link : joints_)
    if (link->breakIfOverLimit(*bullet_)) engine.destroy(&link->joint());
}

// ---------------------------------------------------------------- queries

std::optional<RaycastHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction) const {
  const float length = glm::length(direction);
  // Written this way round so that a NaN length is turned away along with zero.
  if (!(length > 0.0f)) return std::nullopt;
  const glm::vec3 unit = direction / length;
  const btVector3 from = toBullet(origin);
  const btVector3 to = toBullet(origin + unit * rayLength);
  ClosestLiveHit result(from, to);
  bullet_->world.rayTest(from, to, result);
  if (!result.hasHit() || result.entry == nullptr) return std::nullopt;
  RaycastHit hit;
  // The fraction runs over rayLength, not over direction: 0.000005 of 1000000 is a distance of 5,
  // also for a direction of length 2.
  hit.distance = result.m_closestHitFraction * rayLength;
  hit.point = origin + unit * hit.distance;
  hit.normal = glm::normalize(toGlm(result.m_hitNormalWorld));
  hit.collider = result.entry->collider;
  return hit;
}

}  // namespace topple
