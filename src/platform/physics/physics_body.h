#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine_object.h"
#include "platform/physics/collider_entry.h"

namespace topple {

class Collider;
class ContactTracker;
class Rigidbody;
class SceneObject;
struct BulletWorld;

// The scale of an object in the world: the local scales multiplied up the chain of parents, each
// factor kept positive and away from zero so that shapes never collapse.
glm::vec3 worldScale(const SceneObject& object);

// One body of the physics world: the object that carries a Rigidbody with the colliders on it and
// its children, or an object with colliders and no Rigidbody above them (a static body).
//
// Its solid colliders make its main Bullet body; with solids present, its trigger colliders make a
// second, sensor body that follows the main one (Bullet's trigger flag is per body, not per
// shape). A body of triggers only is a trigger itself. A single collider at the object's origin is
// the body's shape; otherwise the colliders are children of a compound shape.
class PhysicsBody {
 public:
  enum class Motion { Static, Kinematic, Dynamic };

  // A body for `rigidbody` on `object`, or a static body of object's colliders when null.
  PhysicsBody(BulletWorld& bullet, ContactTracker& tracker, SceneObject& object, Rigidbody* rigidbody);
  // Must be out of the world by then (or the world already gone).
  ~PhysicsBody();
  PhysicsBody(const PhysicsBody&) = delete;

  // Valid while the body has a live collider or its Rigidbody.
  SceneObject& object() const { return *object_; }
  Rigidbody* rigidbody() const { return rigidbody_; }
  Motion motion() const { return motion_; }
  bool isStatic() const { return motion_ == Motion::Static && !hadRigidbody_; }
  btRigidBody& rigid() { return *main_.rigid; }
  const btRigidBody& rigid() const { return *main_.rigid; }
  ContactTracker& tracker() const { return *tracker_; }
  // The body that a Bullet object of the physics world belongs to, or nullptr for one that is not
  // ours.
  static PhysicsBody* of(const btCollisionObject& object);
  // The Rigidbody whose body a collider belongs in: the nearest enabled one above it, if live.
  static Rigidbody* liveRigidbodyAbove(const Collider& collider);
  // The collider behind a part of this body and, for a compound, a child index; nullptr for a
  // collider that has left.
  ColliderEntry* entryAt(const btCollisionObject& part, int childIndex) const;

  // --- structure (applied at the next rebuild) ---
  void adopt(std::unique_ptr<ColliderEntry> entry);
  std::unique_ptr<ColliderEntry> release(ColliderEntry& entry);
  // Its Rigidbody left: the body is to go, its live colliders to find other bodies.
  void detachRigidbody();
  bool retiring() const { return hadRigidbody_ && rigidbody_ == nullptr; }
  std::vector<std::unique_ptr<ColliderEntry>> takeLiveEntries();
  bool hasLiveColliders() const;
  // The live colliders that now belong in another body (re-parented under another Rigidbody).
  std::vector<std::unique_ptr<ColliderEntry>> takeStrayEntries();
  // Reassembles shapes and settings from the components and puts the body (back) in the world.
  void rebuild();
  // Takes the body out of the world, waking what touched it.
  void removeFromWorld();
  bool inWorld() const { return main_.inWorld; }

  // --- each step ---
  // Whether code moved or rescaled the object or one of its colliders since the last look.
  bool movedByCode() const;
  // Brings Bullet up to date with the objects: teleports a dynamic or static body, sets a
  // kinematic body's target, rescales shapes. Returns true instead when a shape must be made
  // anew (a hull on a rescaled object): the body needs a rebuild.
  bool applyCodeMove();
  // Moves the sensor part to the main part's pose, before the step.
  void followWithSensor();
  // Writes the pose of an awake dynamic body back to its object.
  void writeBack();

  // --- Rigidbody settings that take effect at once ---
  void applyGravity();
  void applyConstraints();
  void applyDamping();

  bool queued = false;   // in the world's list of bodies to rebuild
  bool retired = false;  // out of the world for good, to be freed

 private:
  enum class Reshape { None, Rescaled, NewShape };
  struct Part {
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderEntry*> entries;  // by compound child index; one when not a compound
    bool inWorld = false;
  };

  std::unique_ptr<btRigidBody> makePart();
  void assemble(Part& part, const std::vector<ColliderEntry*>& entries);
  // Makes the entry's shape for its object's world scale, when it has none or needs a new one.
  void makeShapeIfNeeded(ColliderEntry& entry);
  // Scales the entry's shape to its object's world scale.
  Reshape scaleEntry(ColliderEntry& entry);
  btTransform placementInBody(ColliderEntry& entry, Reshape& reshape);
  // Rescales and moves the part's shapes to the colliders' objects.
  Reshape placeEntries(Part& part);
  void configureMain(bool triggersOnly);
  void configureSensor();
  void updateMassAndSweep();
  void addToWorld();
  void removePart(Part& part);
  void recordVersions();
  btTransform objectPose() const;
  // Sets the object's world pose as SceneObject::setPosition and setRotation would, reusing the
  // parent's inverse while the parent stays put.
  void setObjectPose(glm::vec3 position, glm::quat rotation);

  BulletWorld* bullet_;
  ContactTracker* tracker_;
  SceneObject* object_;
  Rigidbody* rigidbody_;
  bool hadRigidbody_;
  Motion motion_ = Motion::Static;
  std::vector<std::unique_ptr<ColliderEntry>> entries_;
  Part main_;
  std::unique_ptr<Part> sensor_;
  btEmptyShape emptyShape_;
  std::uint64_t seenVersion_ = 0;
  bool hasChildColliders_ = false;  // some collider sits on a child object
  bool wasAwake_ = false;
  Ref<SceneObject> poseParent_;  // a handle, not an address: addresses are reused
  std::uint64_t poseParentVersion_ = 0;
  glm::mat4 fromWorldToParent_{1.0f};
  glm::quat toParentRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace topple
