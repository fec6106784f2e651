/*
 * Keeps one scene object and its Bullet bodies in step. Colliders arrive as entries, and a rebuild
 * sorts them into a main part and, when solids and triggers are mixed, a separate sensor part,
 * then configures both and puts them into the world. Between rebuilds, moves made by code are
 * pushed into Bullet before a step and simulated poses are written back after it. Recorded
 * transform versions tell the two directions apart, so each write to or from the object must end
 * by recording them.
 */
#include "platform/physics/physics_body.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace topple {
namespace {

// Set as user index 2 of every Bullet object of ours, so that the global callbacks can tell
// them from the objects of another Bullet user in the same process.
constexpr int ownMarker = 0x54504c;
// Keeps a flattened object from giving Bullet a shape of zero size.
constexpr float minimumScale = 1.0e-4f;
// Bullet treats zero mass as static, so a dynamic body needs a little mass to stay dynamic.
constexpr float minimumMass = 1.0e-4f;
constexpr float friction = 1.0f;
// The swept sphere of continuous collision stays inside the body's narrowest extent.
constexpr float sweptSphereShare = 0.9f;

// The flags for x, y and z must be neighbouring bits starting at firstFlag. With firstFlag 2 and
// constraints 4, only the y bit is set and the result is (1, 0, 1).
btVector3 freeAxes(std::int32_t constraints, std::int32_t firstFlag) {
  auto free = [&](int axis) { return (constraints & (firstFlag << axis)) != 0 ? 0.0f : 1.0f; };
  return btVector3(free(0), free(1), free(2));
}

}  // namespace

ColliderEntry::~ColliderEntry() = default;

// Multiplies the local scales up the parent chain per component, without regard to rotations
// between them. Mirroring is dropped: a parent of (2, 1, 1) over a child of (-3, 1, 0) gives (6,
// 1, 0.0001).
glm::vec3 worldScale(const SceneObject& object) {
  glm::vec3 scale(1.0f);
  for (const SceneObject* o = &object; o != nullptr; o = o->parent()) scale *= o->localScale();
  return glm::max(glm::abs(scale), glm::vec3(minimumScale));
}

// A Rigidbody that has no physics body counts as none, so its colliders are treated as static
// ones.
Rigidbody* PhysicsBody::liveRigidbodyAbove(const Collider& collider) {
  Rigidbody* rigidbody = collider.attachedRigidbody();
  return rigidbody != nullptr && rigidbody->body_ != nullptr ? rigidbody : nullptr;
}

PhysicsBody::PhysicsBody(BulletWorld& bullet, ContactTracker& tracker, SceneObject& object, Rigidbody* rigidbody)
    : bullet_(&bullet),
      tracker_(&tracker),
      object_(&object),
      rigidbody_(rigidbody),
      hadRigidbody_(rigidbody != nullptr) {
  main_.rigid = makePart();
  if (rigidbody_ != nullptr) motion_ = rigidbody_->isKinematic() ? Motion::Kinematic : Motion::Dynamic;
  // The Rigidbody's operations work from the start (an impulse right after a copy is made),
  // before the first rebuild gives the body its shapes.
  configureMain(false);
}

PhysicsBody::~PhysicsBody() = default;

PhysicsBody* PhysicsBody::of(const btCollisionObject& object) {
  return object.getUserIndex2() == ownMarker ? static_cast<PhysicsBody*>(object.getUserPointer()) : nullptr;
}

// Starts as a massless body with the empty shape. There is no motion state, so poses pass between
// object and body only through the explicit calls in this class.
std::unique_ptr<btRigidBody> PhysicsBody::makePart() {
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &emptyShape_);
  info.m_friction = friction;
  info.m_restitution = 0.0f;
  auto rigid = std::make_unique<btRigidBody>(info);
  rigid->setUserPointer(this);
  rigid->setUserIndex2(ownMarker);
  return rigid;
}

// The child index of a compound is also the index into the part's entries, because assemble adds
// the children in that order. A part without a compound ignores the index. An entry whose collider
// is gone stays until the next rebuild and gives null here.
ColliderEntry* PhysicsBody::entryAt(const btCollisionObject& part, int childIndex) const {
  const Part* p = nullptr;
  if (&part == main_.rigid.get()) p = &main_;
  else if (sensor_ && &part == sensor_->rigid.get()) p = sensor_.get();
  if (p == nullptr || p->entries.empty()) return nullptr;
  ColliderEntry* entry = nullptr;
  if (!p->compound) entry = p->entries.front();
  else if (childIndex >= 0 && childIndex < static_cast<int>(p->entries.size()))
    entry = p->entries[static_cast<std::size_t>(childIndex)];
  return entry != nullptr && entry->collider != nullptr ? entry : nullptr;
}

// ---------------------------------------------------------------- structure

void PhysicsBody::adopt(std::unique_ptr<ColliderEntry> entry) {
  entry->body = this;
  entries_.push_back(std::move(entry));
}

// The entry must be one of this body's. The parts keep plain pointers to it until the next rebuild
// assigns them new lists.
std::unique_ptr<ColliderEntry> PhysicsBody::release(ColliderEntry& entry) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.get() == &entry; });
  std::unique_ptr<ColliderEntry> released = std::move(*it);
  entries_.erase(it);
  released->body = nullptr;
  return released;
}

// motion_ keeps its old value until the next rebuild makes the body static.
void PhysicsBody::detachRigidbody() { rigidbody_ = nullptr; }

// Entries whose collider is gone stay behind with this body. Moving an entry out leaves a null in
// the list, and the nulls are erased after the loop so that the iteration stays valid.
std::vector<std::unique_ptr<ColliderEntry>> PhysicsBody::takeLiveEntries() {
  std::vector<std::unique_ptr<ColliderEntry>> live;
  for (auto& e : entries_) {
    if (e->collider == nullptr) continue;
    e->body = nullptr;
    live.push_back(std::move(e));
  }
  std::erase(entries_, nullptr);
  return live;
}

bool PhysicsBody::hasLiveColliders() const {
  return std::any_of(entries_.begin(), entries_.end(), [](const auto& e) { return e->collider != nullptr; });
}

// A stray is an entry whose nearest live Rigidbody is no longer this body's, for instance when a
// static collider has gained one above it.
std::vector<std::unique_ptr<ColliderEntry>> PhysicsBody::takeStrayEntries() {
  std::vector<std::unique_ptr<ColliderEntry>> strays;
  for (auto& e : entries_) {
    if (e->collider == nullptr || liveRigidbodyAbove(*e->collider) == rigidbody_) continue;
    e->body = nullptr;
    strays.push_back(std::move(e));
  }
  if (!strays.empty()) std::erase(entries_, nullptr);
  return strays;
}

void PhysicsBody::rebuild() {
  // Bullet takes the collision groups and the static or moving role when a body is added, so a
  // change of either needs the body out of the world first.
  removeFromWorld();
  // Must come before the loop below, which dereferences every collider.
  std::erase_if(entries_, [](const auto& e) { return e->collider == nullptr; });
  const Motion before = motion_;
  motion_ = rigidbody_ == nullptr ? Motion::Static : rigidbody_->isKinematic() ? Motion::Kinematic : Motion::Dynamic;
  // Bullet gives a kinematic body the velocity of its moves each step; released, it would keep it.
  if (before == Motion::Kinematic && motion_ == Motion::Dynamic) {
    main_.rigid->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    main_.rigid->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
  }
  std::vector<ColliderEntry*> solids, triggers;
  hasChildColliders_ = false;
  for (auto& e : entries_) {
    makeShapeIfNeeded(*e);
    // A collider that could make no shape, such as a mesh collider without a mesh, joins neither
    // list.
    if (!e->shape) continue;
    (e->collider->isTrigger() ? triggers : solids).push_back(e.get());
    if (&e->collider->object() != object_) hasChildColliders_ = true;
  }
  // With triggers alone the main part carries them and no sensor is needed. One solid and two
  // triggers give a main part with one entry and a sensor with two.
  const bool triggersOnly = solids.empty() && !triggers.empty();
  assemble(main_, triggersOnly ? triggers : solids);
  if (!triggersOnly && !triggers.empty()) {
    if (!sensor_) {
      sensor_ = std::make_unique<Part>();
      sensor_->rigid = makePart();
      // The sensor shares the body's pose and may overlap its solids, so without this a body would
      // touch its own triggers.
      main_.rigid->setIgnoreCollisionCheck(sensor_->rigid.get(), true);
      sensor_->rigid->setIgnoreCollisionCheck(main_.rigid.get(), true);
    }
    assemble(*sensor_, triggers);
  } else if (sensor_) {
    // The ignore list holds a plain pointer to the sensor's body, so it is cleared before that
    // body is destroyed.
    main_.rigid->setIgnoreCollisionCheck(sensor_->rigid.get(), false);
    sensor_.reset();
  }
  // Mass, inertia and sweep are read from the assembled shape, and the sensor copies the main
  // part's pose, which fixes this order.
  configureMain(triggersOnly);
  if (sensor_) configureSensor();
  addToWorld();
  recordVersions();
}

void PhysicsBody::assemble(Part& part, const std::vector<ColliderEntry*>& entries) {
  part.entries = entries;
  part.compound.reset();
  if (entries.empty()) {
    part.rigid->setCollisionShape(&emptyShape_);
    return;
  }
  ColliderEntry& first = *entries.front();
  // A lone shape centred on the body's own object needs no offset and is used directly, which
  // saves the compound.
  if (entries.size() == 1 && &first.collider->object() == object_ && first.collider->shapeCenter() == glm::vec3(0.0f)) {
    scaleEntry(first);
    part.rigid->setCollisionShape(first.shape.get());
    return;
  }
  // The first argument turns on the compound's bounding tree: eight children are tested one by
  // one, nine get a tree.
  part.compound = std::make_unique<btCompoundShape>(entries.size() > 8, static_cast<int>(entries.size()));
  Reshape reshape = Reshape::None;
  for (ColliderEntry* e : entries) part.compound->addChildShape(placementInBody(*e, reshape), e->shape.get());
  part.rigid->setCollisionShape(part.compound.get());
}

void PhysicsBody::makeShapeIfNeeded(ColliderEntry& entry) {
  const Collider& collider = *entry.collider;
  const glm::vec3 scale = worldScale(collider.object());
  const auto scaling = collider.shapeScaling(scale);
  if (entry.shape && scale == entry.scale) return;
  // A collider's first shape may be shared; one that changes scale gets its own and from then on
  // rescales it in place.
  const bool first = !entry.shape;
  // The scale is recorded even when no shape results; the empty shape pointer alone makes the next
  // rebuild try again.
  std::unique_ptr<btCollisionShape> made = collider.makeShape(scale);
  entry.scale = scale;
  entry.sharedShape = false;
  entry.shape.reset();
  if (!made) return;
  if (scaling) made->setLocalScaling(toBullet(*scaling));
  entry.sharedShape = first && ShapeCache::shareable(*made);
  entry.shape = entry.sharedShape ? bullet_->shapes.share(std::move(made)) : std::move(made);
}

// Fits a shape to its object's present scale. A shared shape at scale 1 that goes to 2 asks for a
// new shape; the rebuild gives it one of its own, and a later change to 3 is done in place if the
// collider supports scaling.
PhysicsBody::Reshape PhysicsBody::scaleEntry(ColliderEntry& entry) {
  SceneObject& object = entry.collider->object();
  entry.seenVersion = object.transformVersion();
  const glm::vec3 scale = worldScale(object);
  if (scale == entry.scale) return Reshape::None;
  const auto scaling = entry.collider->shapeScaling(scale);
  // entry.scale stays at the old value here, so makeShapeIfNeeded still sees the difference during
  // the rebuild.
  if (!scaling || entry.sharedShape) return Reshape::NewShape;
  entry.scale = scale;
  entry.shape->setLocalScaling(toBullet(*scaling));
  return Reshape::Rescaled;
}

// Raises reshape to the strongest change met so far, which needs the Reshape values ordered None,
// Rescaled, NewShape. Without rotation, a body at x 10 and a collider object at x 12 with centre 1
// and scale 2 give a centre at 14 and a placement of 4.
btTransform PhysicsBody::placementInBody(ColliderEntry& entry, Reshape& reshape) {
  reshape = std::max(reshape, scaleEntry(entry));
  const Collider& collider = *entry.collider;
  const SceneObject& object = collider.object();
  const glm::quat toBody = glm::inverse(object_->rotation());
  const glm::vec3 centre = object.position() + object.rotation() * (collider.shapeCenter() * entry.scale);
  return toBullet(toBody * (centre - object_->position()), toBody * object.rotation());
}

PhysicsBody::Reshape PhysicsBody::placeEntries(Part& part) {
  if (part.entries.empty()) return Reshape::None;
  if (!part.compound) return scaleEntry(*part.entries.front());
  Reshape reshape = Reshape::Rescaled;  // the children may have moved within the body
  for (std::size_t i = 0; i < part.entries.size(); ++i)
    part.compound->updateChildTransform(static_cast<int>(i), placementInBody(*part.entries[i], reshape), false);
  // The child updates above skip the bounds, so they are refreshed once here.
  part.compound->recalculateLocalAabb();
  return reshape;
}

void PhysicsBody::configureMain(bool triggersOnly) {
  btRigidBody& r = *main_.rigid;
  // Flags left from an earlier motion or trigger state are cleared; updateMassAndSweep then sets
  // the static or kinematic one again as needed.
  int flags = r.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (triggersOnly) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  r.setCollisionFlags(flags);
  updateMassAndSweep();
  // Bullet takes a body's origin as its centre of mass, so the body turns about the object's
  // origin wherever its shapes lie.
  const btTransform pose = objectPose();
  r.setWorldTransform(pose);
  // With both poses equal, a kinematic body derives no velocity from a jump made before the
  // rebuild.
  r.setInterpolationWorldTransform(pose);
  // A dynamic body keeps its velocity through a rebuild, since the same Bullet body is used again.
  if (motion_ != Motion::Dynamic) {
    r.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    r.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
  }
  r.setInterpolationLinearVelocity(r.getLinearVelocity());
  r.setInterpolationAngularVelocity(r.getAngularVelocity());
  applyConstraints();
  applyDamping();
}

// The sensor has no mass and no contact response: it yields contacts, but nothing is pushed by
// them. It needs the main part configured first, as it takes over its pose.
void PhysicsBody::configureSensor() {
  btRigidBody& s = *sensor_->rigid;
  s.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
  int flags = s.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // A moving body's sensor is moved to the body's pose before each step, as kinematic bodies are.
  if (motion_ != Motion::Static)
    flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
  s.setCollisionFlags(flags);
  s.setWorldTransform(main_.rigid->getWorldTransform());
  s.setInterpolationWorldTransform(main_.rigid->getWorldTransform());
}

void PhysicsBody::updateMassAndSweep() {
  btRigidBody& r = *main_.rigid;
  const float mass = motion_ == Motion::Dynamic ? std::max(rigidbody_->mass(), minimumMass) : 0.0f;
  btVector3 inertia(0.0f, 0.0f, 0.0f);
  btCollisionShape* shape = r.getCollisionShape();
  // The empty shape has no inertia to compute. Left at zero, the inertia makes Bullet ignore
  // torques on the body.
  if (mass > 0.0f && shape != &emptyShape_) shape->calculateLocalInertia(mass, inertia);
  r.setMassProps(mass, inertia);  // sets the static flag for a zero mass
  if (motion_ == Motion::Kinematic)
    r.setCollisionFlags((r.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                        btCollisionObject::CF_KINEMATIC_OBJECT);
  // Setting the mass changes only the local inertia; the world tensor has to follow before a
  // torque is applied.
  r.updateInertiaTensor();

  // Bullet sweeps a body only when it moves further than the threshold in a step, and zero turns
  // that off. Half extents of 0.5, 0.1 and 0.5 give a threshold of 0.1 and a sphere radius of
  // 0.09.
  float threshold = 0.0f;
  if (motion_ == Motion::Dynamic && rigidbody_->continuousCollision() && shape != &emptyShape_) {
    btVector3 low, high;
    shape->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 half = (high - low) * 0.5f;
    threshold = std::min({half.x(), half.y(), half.z()});
  }
  r.setCcdMotionThreshold(threshold);
  r.setCcdSweptSphereRadius(threshold * sweptSphereShare);
}

void PhysicsBody::addToWorld() {
  btDiscreteDynamicsWorld& world = bullet_->world;
  btRigidBody& r = *main_.rigid;
  switch (motion_) {
    case Motion::Dynamic:
      world.addRigidBody(&r, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
      // A body that was kinematic still has deactivation disabled, which a plain activate does not
      // undo; forcing the state lets it sleep again.
      r.forceActivationState(ACTIVE_TAG);
      r.activate(true);
      break;
    case Motion::Kinematic:
      // In the default groups a kinematic body never meets a static trigger.
      world.addRigidBody(&r, btBroadphaseProxy::KinematicFilter, btBroadphaseProxy::AllFilter);
      // Bullet skips sleeping bodies when it derives kinematic velocities, so this one must stay
      // awake.
      r.forceActivationState(DISABLE_DEACTIVATION);
      break;
    case Motion::Static:
      // Static bodies are not paired with each other, as neither moves.
      world.addRigidBody(&r, btBroadphaseProxy::StaticFilter,
                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      break;
  }
  main_.inWorld = true;
  applyGravity();  // adding resets a body's gravity to the world's
  // Starts as awake so that the first step's pose is written back even if the body falls asleep in
  // it.
  wasAwake_ = motion_ == Motion::Dynamic;
  if (!sensor_) return;
  btRigidBody& s = *sensor_->rigid;
  if (motion_ == Motion::Static) {
    world.addRigidBody(&s, btBroadphaseProxy::StaticFilter,
                       btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  } else {
    world.addRigidBody(&s, btBroadphaseProxy::KinematicFilter, btBroadphaseProxy::AllFilter);
    s.forceActivationState(DISABLE_DEACTIVATION);
  }
  sensor_->inWorld = true;
}

void PhysicsBody::removeFromWorld() {
  if (sensor_) removePart(*sensor_);
  removePart(main_);
}

void PhysicsBody::removePart(Part& part) {
  if (!part.inWorld) return;
  // Bodies resting on this one would otherwise sleep on in the air.
  btCollisionDispatcher& dispatcher = bullet_->dispatcher;
  const btCollisionObject* self = part.rigid.get();
  // Has to run before the removal, which destroys the manifolds it reads. Manifolds without points
  // are mere near misses and wake nobody.
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* other = m->getBody0() == self   ? m->getBody1()
                                     : m->getBody1() == self ? m->getBody0()
                                                             : nullptr;
    if (other != nullptr) const_cast<btCollisionObject*>(other)->activate();
  }
  // A predicted contact of a fast body names it until the next step releases it; release them
  // now, while the body still exists (the next step predicts them anew).
  bullet_->world.releasePredictiveContacts();
  bullet_->world.removeRigidBody(part.rigid.get());
  part.inWorld = false;
}

// ---------------------------------------------------------------- each step

bool PhysicsBody::movedByCode() const {
  // Poses written by writeBack have their version recorded, so a difference here means a change
  // from elsewhere.
  if (object_->transformVersion() != seenVersion_) return true;
  if (!hasChildColliders_) return false;
  return std::any_of(entries_.begin(), entries_.end(), [](const auto& e) {
    return e->collider != nullptr && e->collider->object().transformVersion() != e->seenVersion;
  });
}

// Returns true when a shape has to be made anew. The pose is then left alone, because the rebuild
// the caller owes sets it.
bool PhysicsBody::applyCodeMove() {
  Reshape reshape = placeEntries(main_);
  if (sensor_) reshape = std::max(reshape, placeEntries(*sensor_));
  if (reshape == Reshape::NewShape) return true;
  // A new scale or placement changes the inertia and the narrowest extent.
  if (reshape == Reshape::Rescaled) updateMassAndSweep();
  btRigidBody& r = *main_.rigid;
  const btTransform pose = objectPose();
  r.setWorldTransform(pose);
  // A kinematic body keeps its last pose as the interpolation pose: Bullet takes its velocity
  // from the difference, and that velocity is what pushes other bodies.
  if (motion_ != Motion::Kinematic) r.setInterpolationWorldTransform(pose);
  if (motion_ == Motion::Dynamic) r.activate(true);
  // Refreshes the broadphase bounds at once, so queries made before the next step find the body in
  // its new place.
  if (main_.inWorld) bullet_->world.updateSingleAabb(&r);
  if (sensor_) {
    sensor_->rigid->setWorldTransform(pose);
    if (motion_ == Motion::Static) sensor_->rigid->setInterpolationWorldTransform(pose);
    if (sensor_->inWorld) bullet_->world.updateSingleAabb(sensor_->rigid.get());
  }
  recordVersions();
  return false;
}

// Only a dynamic body is moved by the simulation; for the others applyCodeMove has already placed
// the sensor.
void PhysicsBody::followWithSensor() {
  if (sensor_ && motion_ == Motion::Dynamic) sensor_->rigid->setWorldTransform(main_.rigid->getWorldTransform());
}

void PhysicsBody::writeBack() {
  if (motion_ != Motion::Dynamic) return;
  const btRigidBody& r = *main_.rigid;
  const bool awake = r.isActive();
  // A body that fell asleep in this step still moved in it.
  if (!awake && !wasAwake_) return;
  // For a body that is awake, then asleep, then still asleep, the first two steps are written and
  // the third is skipped.
  wasAwake_ = awake;
  const btTransform& pose = r.getWorldTransform();
  setObjectPose(toGlm(pose.getOrigin()), toGlm(pose.getRotation()));
  // Without this the write above would look like a move by code and be pushed back into Bullet.
  recordVersions();
}

void PhysicsBody::setObjectPose(glm::vec3 position, glm::quat rotation) {
  SceneObject* parent = object_->parent();
  if (parent == nullptr) {
    object_->setLocalPosition(position);
    object_->setLocalRotation(rotation);
    return;
  }
  // The inverses are kept until the parent or its version changes, which saves inverting matrices
  // each step under a resting parent.
  if (poseParent_.get() != parent || parent->transformVersion() != poseParentVersion_) {
    poseParent_ = parent;
    poseParentVersion_ = parent->transformVersion();
    fromWorldToParent_ = glm::inverse(parent->localToWorld());
    toParentRotation_ = glm::inverse(parent->rotation());
  }
  // The position goes through the full inverse, scale included: under an unrotated parent at x 10
  // with scale 2, world x 14 becomes local 2. The rotation uses the parent's rotation alone, so
  // scale cannot distort it.
  object_->setLocalPosition(glm::vec3(fromWorldToParent_ * glm::vec4(position, 1.0f)));
  object_->setLocalRotation(toParentRotation_ * rotation);
}

void PhysicsBody::recordVersions() {
  seenVersion_ = object_->transformVersion();
  if (!hasChildColliders_) return;
  for (auto& e : entries_)
    if (e->collider != nullptr) e->seenVersion = e->collider->object().transformVersion();
}

btTransform PhysicsBody::objectPose() const { return toBullet(object_->position(), object_->rotation()); }

// ---------------------------------------------------------------- Rigidbody settings

void PhysicsBody::applyGravity() {
  if (motion_ != Motion::Dynamic || rigidbody_ == nullptr) return;
  btRigidBody& r = *main_.rigid;
  r.setGravity(rigidbody_->useGravity() ? bullet_->world.getGravity() : btVector3(0.0f, 0.0f, 0.0f));
  // A sleeping body would not notice that its gravity was switched on.
  r.activate(true);
}

// A velocity of (3, 2, 1) with x frozen becomes (0, 2, 1) at once. Without a Rigidbody all axes
// count as free.
void PhysicsBody::applyConstraints() {
  const std::int32_t constraints = rigidbody_ != nullptr ? rigidbody_->constraints() : 0;
  btRigidBody& r = *main_.rigid;
  const btVector3 linear = freeAxes(constraints, Rigidbody::FreezePositionX);
  const btVector3 angular = freeAxes(constraints, Rigidbody::FreezeRotationX);
  r.setLinearFactor(linear);
  r.setAngularFactor(angular);
  // The factors hold back what the step adds, not the velocity the body already has.
  r.setLinearVelocity(r.getLinearVelocity() * linear);
  r.setAngularVelocity(r.getAngularVelocity() * angular);
  if (motion_ == Motion::Dynamic) r.activate(true);
}

// Turns drag into Bullet's damping so that velocity decays as exp(-drag * dt) whatever the step
// length. Drag 1 gives a damping of about 0.632, which leaves about 0.98 of the velocity after
// 0.02 seconds; negative drag counts as zero.
void PhysicsBody::applyDamping() {
  if (rigidbody_ == nullptr) return;
  // Bullet scales velocity by (1 - damping)^dt each step.
  main_.rigid->setDamping(1.0f - std::exp(-std::max(rigidbody_->drag(), 0.0f)),
                          1.0f - std::exp(-std::max(rigidbody_->angularDrag(), 0.0f)));
}

}  // namespace topple
