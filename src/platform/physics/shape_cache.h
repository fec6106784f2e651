#pragma once

#include <array>
#include <memory>
#include <unordered_map>

class btCollisionShape;

namespace topple {

// Lets colliders whose shapes come out alike (boxes of one size at one scale) use one Bullet shape:
// a world of identical boxes then keeps one shape in the cache instead of thousands. A shared
// shape must never be rescaled, since that would rescale every body using it; a collider that
// changes scale gets a shape of its own.
class ShapeCache {
 public:
  // Whether shapes like this one can be shared (boxes, spheres and capsules).
  static bool shareable(const btCollisionShape& shape);
  // The shape alike to `shape` that is already in use, or `shape` itself, now in the cache.
  std::shared_ptr<btCollisionShape> share(std::unique_ptr<btCollisionShape> shape);

 private:
  // Shape type, up axis, dimensions, local scaling and margin, bit for bit.
  using Key = std::array<float, 9>;
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };

  std::unordered_map<Key, std::weak_ptr<btCollisionShape>, KeyHash> shapes_;
};

}  // namespace topple
