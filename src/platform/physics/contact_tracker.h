#pragma once

#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/engine_object.h"

class btPersistentManifold;

namespace topple {

class Collider;
class Component;
class SceneObject;

// Finds contact begin and end and trigger entry by following which collider pairs touch.
//
// Bullet reports, through its global callbacks, when a manifold gets its first contact point and
// when it loses its last one or goes away; the tracker counts manifolds per collider pair, so a
// pair touches while any manifold between them has a point. Only pairs that the event rules allow
// and that some side listens to (its object has a component with the hook) are followed; the rest
// cost one look at the components when they start. After each step the pairs whose touching
// changed become events, sorted by the colliders' stable ids, and are delivered; the callbacks
// themselves only record.
class ContactTracker {
 public:
  // Points Bullet's global contact callbacks at the trackers; called before each use of a world,
  // since another Bullet user in the process may have set its own.
  static void install();

  // While muted (the world being torn down) the callbacks record nothing.
  void setMuted(bool muted) { muted_ = muted; }
  void clear();

  void manifoldStarted(const btPersistentManifold& manifold);
  void manifoldEnded(const btPersistentManifold& manifold);

  // Turns the changes since the last call into events and delivers them.
  void deliver();

 private:
  struct PairKey {
    std::uint32_t low = 0;   // the smaller collider id
    std::uint32_t high = 0;  // the larger
    bool trigger = false;
    friend bool operator==(const PairKey&, const PairKey&) = default;
    friend bool operator<(const PairKey& a, const PairKey& b) {
      return std::tie(a.low, a.high, a.trigger) < std::tie(b.low, b.high, b.trigger);
    }
  };
  struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const;
  };
  // Both sides of a pair, side 0 being the lower id, as it was when the pair began.
  struct Parties {
    Ref<Collider> colliders[2];
    Ref<SceneObject> objects[2];  // the objects that receive the side's events
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};            // towards side 0
    glm::vec3 relativeVelocity{0.0f};  // side 0 minus side 1
  };
  struct PairState {
    int manifolds = 0;
    bool reported = false;  // a begin was delivered and no end yet
    bool queued = false;
    Parties parties;
  };
  struct Event {
    PairKey key;
    bool begin;
    Parties parties;
  };

  void queue(const PairKey& key, PairState& state);
  std::vector<Event> takeEvents();
  void deliver(const Event& event, int side);

  std::unordered_map<PairKey, PairState, PairKeyHash> pairs_;
  std::unordered_map<const btPersistentManifold*, PairKey> manifolds_;
  std::vector<PairKey> queued_;
  bool muted_ = false;
};

}  // namespace topple
