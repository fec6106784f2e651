#include "app/autoplay_aim.h"

#include <cmath>
#include <limits>

#include "core/scene_contract.h"
#include "course/rope.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/screen_system.h"

namespace topple::app {
namespace {

// Shots fly level at the muzzle's height, half a unit thick, and hit what overlaps that band.
constexpr float lineOfFireReach = 0.75f;
// Closer than this a box is left alone: the shooter's own body is in the way.
constexpr float closestShot = 1.0f;
// A box this near the muzzle is shot before anything else.
constexpr float dangerDistance = 6.0f;
// Slower than this a box counts as standing.
constexpr float movingSpeed = 0.3f;
// A fire ball is worth rolling when a moving box will cross its path this close to it.
constexpr float ballPathWidth = 0.7f;
// A shot passing a ball closer than this strikes it: the ball's radius and half the shot's width.
constexpr float ballShieldWidth = 0.85f;
constexpr float restingHeight = 0.5f;
constexpr std::int64_t forgetFrames = 120;
// Frames a box is watched before the way it moves is trusted.
constexpr std::int64_t watchFrames = 10;

std::uint64_t keyOf(const SceneObject& object) {
  const auto id = object.registryId();
  return (static_cast<std::uint64_t>(id.slot) << 32) | id.generation;
}

bool isBox(const SceneObject& object) { return object.tag().starts_with(contract::boxTagPrefix); }

bool inLineOfFire(glm::vec3 at, glm::vec3 muzzle) {
  return at.z >= muzzle.z + closestShot && std::abs(at.y - muzzle.y) < lineOfFireReach;
}

bool onScreen(glm::vec3 point, glm::vec2 screen) {
  return point.z > 0.0f && point.x >= 0.0f && point.x < screen.x && point.y >= 0.0f && point.y < screen.y;
}

glm::vec2 overGround(glm::vec3 v) { return {v.x, v.z}; }

// Every child of the active level's containers but the box container: what stands apart.
std::vector<SceneObject*> apartFromBoxes(Engine& engine) {
  std::vector<SceneObject*> found;
  const SceneObject* level = contract::activeLevel(engine);
  if (level == nullptr) return found;
  for (int i = 0; i < level->childCount(); ++i)
    if (i != contract::levelBoxesChild)
      for (SceneObject* object : level->child(i)->children()) found.push_back(object);
  return found;
}

// Whether a shot from `from` to `to` would strike one of the balls on the way; a fire ball is
// saved for the moving box it can stop.
bool ballInTheWay(const std::vector<SceneObject*>& balls, glm::vec3 from, glm::vec3 to) {
  const glm::vec2 path = overGround(to - from);
  const float length = glm::length(path);
  if (length == 0.0f) return false;
  for (const SceneObject* ball : balls) {
    const glm::vec2 offset = overGround(ball->position() - from);
    const float along = glm::dot(offset, path) / length;
    const float across = std::abs(offset.x * path.y - offset.y * path.x) / length;
    if (along > 0.0f && along < length && across < ballShieldWidth) return true;
  }
  return false;
}

std::vector<SceneObject*> boxesToClear(Engine& engine) {
  SceneObject* boxes = contract::activeLevelBoxes(engine);
  return boxes ? boxes->children() : std::vector<SceneObject*>{};
}

}  // namespace

std::optional<glm::vec2> touchFor(const render::Camera& camera, glm::vec3 heading) {
  const glm::vec2 ground = overGround(heading);
  if (glm::length(ground) == 0.0f) return std::nullopt;
  const glm::vec2 along = glm::normalize(ground);
  const glm::vec3 eye = camera.object().position();
  const glm::vec2 screen = render::ScreenSystem::of(camera.engine()).size;
  for (float down = 0.0f; down < 3.0f; down += 0.05f) {
    const glm::vec3 seen = camera.worldToScreenPoint(eye + glm::vec3(along.x, -down, along.y));
    if (onScreen(seen, screen)) return glm::vec2(seen);
  }
  return std::nullopt;
}

void AutoplayAim::observe(const std::vector<SceneObject*>& objects, std::int64_t frame) {
  // What has not been seen for a while is gone (its level was left or it fell off).
  std::erase_if(tracks_, [frame](const auto& entry) { return frame - entry.second.frame > forgetFrames; });
  for (SceneObject* object : objects) {
    const glm::vec3 now = object->position();
    auto [entry, fresh] = tracks_.try_emplace(keyOf(*object), Track{now, glm::vec3(0.0f), frame, frame});
    Track& track = entry->second;
    if (!fresh && frame > track.frame) {
      track.velocity = (now - track.position) * (60.0f / static_cast<float>(frame - track.frame));
      track.position = now;
      track.frame = frame;
    }
  }
}

AutoplayAim::Target AutoplayAim::targetOf(const SceneObject& object) const {
  const auto found = tracks_.find(keyOf(object));
  if (found == tracks_.end()) return {object.position(), glm::vec3(0.0f), false};
  const Track& track = found->second;
  return {object.position(), track.velocity, track.frame - track.firstFrame >= watchFrames};
}

std::vector<AutoplayAim::Target> AutoplayAim::standingTargets(Engine& engine) const {
  std::vector<Target> targets;
  for (SceneObject* box : boxesToClear(engine)) targets.push_back(targetOf(*box));
  for (SceneObject* object : apartFromBoxes(engine)) {
    const Target target = targetOf(*object);
    if (isBox(*object) && glm::length(target.velocity) < movingSpeed) targets.push_back(target);
    // A hanging box hangs under the line of fire; the rope it hangs from crosses it.
    for (SceneObject* part : object->children())
      if (part->getComponent<Rope>() != nullptr) targets.push_back(targetOf(*part));
  }
  return targets;
}

std::vector<AutoplayAim::Target> AutoplayAim::movingHazards(Engine& engine) const {
  std::vector<Target> hazards;
  auto consider = [&](SceneObject* object) {
    const Target target = targetOf(*object);
    const bool jumping = target.position.y > restingHeight + lineOfFireReach;
    if (isBox(*object) && target.watched && (jumping || glm::length(overGround(target.velocity)) >= movingSpeed))
      hazards.push_back(target);
  };
  // Only those that stand apart from the boxes to clear: a shot stops any box among those.
  for (SceneObject* object : apartFromBoxes(engine)) consider(object);
  return hazards;
}

std::optional<glm::vec3> AutoplayAim::ballWorthRolling(Engine& engine, glm::vec3 muzzle) const {
  const auto hazards = movingHazards(engine);
  for (SceneObject* ball : engine.findObjectsWithTag(contract::tag::fire)) {
    const glm::vec3 at = ball->position();
    if (!inLineOfFire(at, muzzle)) continue;
    const glm::vec2 path = glm::normalize(overGround(at - muzzle));
    for (const Target& hazard : hazards) {
      const glm::vec2 ahead = overGround(hazard.position - at);
      const float travelled = glm::dot(ahead, path);
      if (travelled <= 0.0f) continue;
      // The shot's flight to the ball, then the ball's roll.
      const float seconds = glm::distance(muzzle, at) / shotSpeed + travelled / rolledBallSpeed;
      const glm::vec2 then = overGround(hazard.position + hazard.velocity * seconds - at);
      const float across = std::abs(then.x * path.y - then.y * path.x);
      if (across < ballPathWidth) return at;
    }
  }
  return std::nullopt;
}

std::optional<glm::vec2> AutoplayAim::nextShot(Engine& engine, std::int64_t frame) {
  const SceneObject* muzzleObject = engine.findWithTag(contract::tag::muzzle);
  const auto* camera = render::Camera::main(engine);
  if (muzzleObject == nullptr || camera == nullptr) return std::nullopt;
  observe(boxesToClear(engine), frame);
  const auto apart = apartFromBoxes(engine);
  observe(apart, frame);
  for (SceneObject* object : apart) observe(object->children(), frame);
  const glm::vec3 muzzle = muzzleObject->position();

  // The nearest target a shot reaches without spending a fire ball on the way, else the nearest.
  const auto balls = engine.findObjectsWithTag(contract::tag::fire);
  std::optional<glm::vec3> nearest;
  float nearestDistance = std::numeric_limits<float>::max();
  bool nearestBlocked = true;
  for (const Target& target : standingTargets(engine)) {
    if (!inLineOfFire(target.position, muzzle)) continue;
    const float distance = glm::distance(muzzle, target.position);
    const glm::vec3 led = target.position + target.velocity * (distance / shotSpeed);
    const bool blocked = ballInTheWay(balls, muzzle, led);
    const bool better = (nearestBlocked && !blocked) || (blocked == nearestBlocked && distance < nearestDistance);
    if (better && touchFor(*camera, led - muzzle)) {
      nearestDistance = distance;
      nearestBlocked = blocked;
      nearest = led;
    }
  }
  // Nothing near: roll a ball if a moving box will cross its path, and while every target lies
  // behind a ball, wait for one to.
  std::optional<glm::vec3> aimAt = nearest;
  if (nearestDistance > dangerDistance) {
    if (auto ball = ballWorthRolling(engine, muzzle)) aimAt = ball;
    else if (nearestBlocked) aimAt.reset();
  }
  if (!aimAt) return std::nullopt;
  return touchFor(*camera, *aimAt - muzzle);
}

}  // namespace topple::app
