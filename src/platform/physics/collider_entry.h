#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

class btCollisionShape;

namespace topple {

class Collider;
class PhysicsBody;

// What the physics world keeps for one collider while it takes part. The world owns it, so the
// Bullet shape outlives a collider that is destroyed between two steps: the body drops both at
// its next rebuild, before anything can touch the shape again.
struct ColliderEntry {
  Collider* collider = nullptr;  // null once the component left the world
  std::uint32_t id = 0;          // the stable order of events; never reused within one world
  std::shared_ptr<btCollisionShape> shape;
  bool sharedShape = false;       // from the world's ShapeCache: never to be rescaled
  glm::vec3 scale{1.0f};          // the world scale the shape is scaled to
  std::uint64_t seenVersion = 0;  // the collider object's transform version when last placed
  PhysicsBody* body = nullptr;    // null until the world finds the body it belongs to

  ~ColliderEntry();
};

}  // namespace topple
