#pragma once

#include <btBulletDynamicsCommon.h>

#include "platform/physics/shape_cache.h"

namespace topple {

// The dynamics world, with the release of the contacts that continuous collision predicts made
// callable between steps: Bullet keeps them until the next step, after a body they name may be
// gone.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  using btDiscreteDynamicsWorld::releasePredictiveContacts;
};

// The Bullet objects of one physics world, declared in the order they depend on each other. A
// fresh one per scene keeps runs deterministic (an emptied, reused world is not).
struct BulletWorld {
  BulletWorld();
  // Drops every broadphase pair in one pass first: Bullet's own teardown cleans the pair cache
  // once per object, which costs the number of objects times the number of pairs.
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  // The other end of joints connected to the world. Never added to the world.
  btRigidBody fixedBody{0.0f, nullptr, nullptr};
  ShapeCache shapes;
};

}  // namespace topple
