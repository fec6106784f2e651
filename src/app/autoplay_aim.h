#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace topple {
class Engine;
class SceneObject;
namespace render {
class Camera;
}
}  // namespace topple

namespace topple::app {

// What the autoplayer shoots at, and where it touches the screen for it, as a player who has
// learnt the course would: it watches where the boxes are and how they move, leads a moving box,
// and rolls a fire ball (tagged "fire") when a moving or jumping box is about to cross its path;
// otherwise it takes the nearest box in the line of fire, the one that would hurt first.
class AutoplayAim {
 public:
  // Watches the active level every frame; the next shot's touch, or nullopt when nothing is worth
  // a shot now.
  std::optional<glm::vec2> nextShot(Engine& engine, std::int64_t frame);

  // Speeds the autoplayer reckons with: a shot's over the ground, a struck fire ball's.
  static constexpr float shotSpeed = 40.0f;
  static constexpr float rolledBallSpeed = 14.0f;

 private:
  struct Track {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    std::int64_t frame = 0;
    std::int64_t firstFrame = 0;
  };
  struct Target {
    glm::vec3 position;
    glm::vec3 velocity;
    bool watched;  // seen long enough for its velocity to mean something
  };

  void observe(const std::vector<SceneObject*>& objects, std::int64_t frame);
  Target targetOf(const SceneObject& object) const;
  // The boxes to clear and, beside them, the stopped obstacles that would hurt.
  std::vector<Target> standingTargets(Engine& engine) const;
  // The moving or jumping boxes beside the boxes to clear, which only a fire ball stops.
  std::vector<Target> movingHazards(Engine& engine) const;
  std::optional<glm::vec3> ballWorthRolling(Engine& engine, glm::vec3 muzzle) const;

  std::unordered_map<std::uint64_t, Track> tracks_;
};

// A touch whose ray runs parallel to `heading` over the ground: the highest one on the screen
// (the fastest shot), or nullopt when no touch sends a shot that way.
std::optional<glm::vec2> touchFor(const render::Camera& camera, glm::vec3 heading);

}  // namespace topple::app
