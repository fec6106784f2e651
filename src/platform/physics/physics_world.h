#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/engine_system.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/raycast_hit.h"

namespace topple {

class Collider;
class Joint;
class JointLink;
class PhysicsBody;
class Rigidbody;
class SceneObject;
struct BulletWorld;
struct ColliderEntry;

// The physics of the open scene, on one Bullet world (one thread, gravity (0, -9.81, 0), friction
// 1 and no bounce everywhere). Added to the engine with
//   engine.addSystem(std::make_unique<PhysicsWorld>());
// and found by components with engine().system<PhysicsWorld>().
//
// Components join and leave as they become live and stop being live; what they change is
// gathered and applied at the start of the next physics step. Each step then: pushes the poses of
// objects moved by code to Bullet (dynamic bodies teleport, kinematic ones move there during the
// step), steps Bullet once, writes the poses of awake dynamic bodies back to their objects,
// breaks the joints over their limits, and delivers the contact and trigger events of the step
// (see docs/architecture.md, "Physics events").
class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;

  void stepPhysics(Engine& engine, float stepLength) override;
  void sceneCleared(Engine& engine) override;

  // The nearest collider along the ray (direction need not be unit length; length unlimited),
  // triggers included. It sees the world as it stood after the last physics step: colliders and
  // moves added since then are seen from the next step on. A ray that starts inside a collider
  // does not see that collider. Nothing for a zero direction.
  std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction) const;

  glm::vec3 gravity() const;

 private:
  friend class Collider;
  friend class Joint;
  friend class Rigidbody;

  // --- called by the components ---
  void add(Rigidbody& rigidbody);
  void remove(Rigidbody& rigidbody);
  void add(Collider& collider);
  void remove(Collider& collider);
  void add(Joint& joint);
  void remove(Joint& joint);
  // A change that needs the body rebuilt (trigger flag, kinematic flag).
  void rebuildLater(PhysicsBody& body);

  // --- the step ---
  void syncStructure();
  void releaseOrphanedColliders();
  void gatherCollidersUnderNewRigidbodies();
  void homeColliders();
  PhysicsBody& bodyFor(Collider& collider);
  PhysicsBody& staticBodyOf(SceneObject& object);
  void rebuildQueuedBodies();
  void retire(PhysicsBody& body);
  void connectJoints();
  // Returns whether some body needs a rebuild (a collider re-parented, a hull rescaled).
  bool pushCodeMoves();
  void writeBack();
  void breakJoints(Engine& engine);
  void dropEverything();

  std::unique_ptr<BulletWorld> bullet_;
  ContactTracker tracker_;
  std::vector<std::unique_ptr<PhysicsBody>> bodies_;  // in creation order
  std::vector<PhysicsBody*> rebuildQueue_;
  std::vector<PhysicsBody*> newRigidbodyBodies_;
  std::vector<std::unique_ptr<ColliderEntry>> unhomed_;
  std::vector<std::unique_ptr<JointLink>> joints_;
  std::uint32_t nextColliderId_ = 1;
  bool structureChanged_ = false;
};

}  // namespace topple
