#include "app/riding_route_check.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <set>

#include <glm/gtc/quaternion.hpp>

#include "app/scene_search.h"
#include "core/scene_contract.h"
#include "course/movin_boxes_circle.h"
#include "course/movin_boxes_random.h"
#include "course/movin_boxes_static_pos.h"
#include "platform/engine/scene_object.h"
#include "platform/mesh/mesh.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace topple::app {
namespace {

// Closer than this counts as a touch: the physics raises a contact a little before two surfaces
// meet, and a box standing flush against another touches it from the first step.
constexpr float touchingGap = 0.05f;
// A circle route is taken as this many chords, 5 degrees each.
constexpr int circleChords = 72;

Bounds cube(glm::vec3 centre, glm::vec3 half) { return {centre - half, centre + half}; }

Bounds shifted(const Bounds& b, glm::vec3 by) { return {b.min + by, b.max + by}; }

Bounds enclosing(const Bounds& a, const Bounds& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

// The axis-aligned box around `local` once `toWorld` has placed it.
Bounds placed(const glm::mat4& toWorld, const Bounds& local) {
  Bounds world{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 at(corner & 1 ? local.max.x : local.min.x, corner & 2 ? local.max.y : local.min.y,
                       corner & 4 ? local.max.z : local.min.z);
    const glm::vec3 seen(toWorld * glm::vec4(at, 1.0f));
    world.min = glm::min(world.min, seen);
    world.max = glm::max(world.max, seen);
  }
  return world;
}

// The world box around a collider's shape; nullopt for a shape without a size (a mesh collider
// without a mesh).
std::optional<Bounds> worldShape(const Collider& collider) {
  const glm::mat4 toWorld = collider.object().localToWorld();
  if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    // A sphere stays round: its radius grows with the largest scale factor.
    const float scale = std::max(
        {glm::length(glm::vec3(toWorld[0])), glm::length(glm::vec3(toWorld[1])), glm::length(glm::vec3(toWorld[2]))});
    return cube(glm::vec3(toWorld * glm::vec4(sphere->center(), 1.0f)), glm::vec3(sphere->radius() * scale));
  }
  if (const auto* box = dynamic_cast<const BoxCollider*>(&collider))
    return placed(toWorld, cube(box->center(), box->size() * 0.5f));
  if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
    glm::vec3 half(capsule->radius());
    half[std::clamp(capsule->direction(), 0, 2)] = std::max(capsule->height() * 0.5f, capsule->radius());
    return placed(toWorld, cube(capsule->center(), half));
  }
  if (dynamic_cast<const MeshCollider*>(&collider) != nullptr) {
    const auto* filter = collider.object().getComponent<render::MeshFilter>();
    if (filter != nullptr && filter->localBounds()) return placed(toWorld, *filter->localBounds());
  }
  return std::nullopt;
}

// The colliders that raise contacts: enabled and solid.
std::vector<Collider*> solidColliders(const SceneObject& o) {
  std::vector<Collider*> solid = o.getComponents<Collider>();
  std::erase_if(solid, [](const Collider* c) { return !c->enabled() || c->isTrigger(); });
  return solid;
}

// The first fraction of the way along `travel` at which `moving` comes within the touching gap of
// `still` on every axis, or nullopt when it never does.
std::optional<float> firstOverlap(const Bounds& moving, glm::vec3 travel, const Bounds& still) {
  float enter = 0.0f;
  float leave = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    // Touching on this axis while low < travel * t < high.
    const float low = still.min[axis] - touchingGap - moving.max[axis];
    const float high = still.max[axis] + touchingGap - moving.min[axis];
    if (travel[axis] == 0.0f) {
      if (low >= 0.0f || high <= 0.0f) return std::nullopt;
      continue;
    }
    const float atLow = low / travel[axis];
    const float atHigh = high / travel[axis];
    enter = std::max(enter, std::min(atLow, atHigh));
    leave = std::min(leave, std::max(atLow, atHigh));
    if (enter >= leave) return std::nullopt;
  }
  return enter;
}

std::string quoted(const SceneObject& o) { return "\"" + o.path() + "\""; }

std::string point(glm::vec3 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return text;
}

bool isRidingBox(const SceneObject* o) {
  return o->getComponent<MovinBoxesCircle>() != nullptr || o->getComponent<MovinBoxesRandom>() != nullptr ||
         o->getComponent<MovinBoxesStaticPos>() != nullptr;
}

// The level a box belongs to: its ancestor among the level container's children.
const SceneObject* levelOf(const SceneObject& box) {
  for (const SceneObject* o = &box; o->parent() != nullptr; o = o->parent())
    if (o->parent()->tag() == contract::tag::levels) return o;
  return nullptr;
}

bool within(const SceneObject* o, const SceneObject& ancestor) {
  for (; o != nullptr; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

// A tagged body of the level and the box around one of its solid colliders.
struct Solid {
  const SceneObject* party;  // what a contact names: the collider's body, else its object
  Bounds bounds;
};

void collectSolids(const SceneObject& o, const SceneObject& box, std::vector<Solid>& out) {
  if (!o.activeSelf() || &o == &box) return;
  for (const Collider* collider : solidColliders(o)) {
    const Rigidbody* body = collider->attachedRigidbody();
    const SceneObject* party = body != nullptr ? &body->object() : &o;
    if (party->tag() == contract::tag::untagged || within(party, box)) continue;
    if (auto bounds = worldShape(*collider)) out.push_back({party, *bounds});
  }
  for (const SceneObject* child : o.children()) collectSolids(*child, box, out);
}

// One straight stretch of a route, between two places in the box's parent's space.
struct Stretch {
  glm::vec3 from;
  glm::vec3 to;
  std::string where;  // "on its way from ... to ..."
};

class RidingRoute {
 public:
  explicit RidingRoute(const SceneObject& box) : box_(box), start_(box.localPosition()) {
    if (const SceneObject* parent = box.parent()) toWorld_ = parent->localToWorld();
  }

  std::vector<Stretch> stretches() const {
    if (const auto* c = box_.getComponent<MovinBoxesCircle>()) return circle(*c);
    if (const auto* c = box_.getComponent<MovinBoxesRandom>()) return wandering(*c);
    return sequence(*box_.getComponent<MovinBoxesStaticPos>());
  }

  // Where the box's centre is in the world when it stands at `local` in its parent's space.
  glm::vec3 world(glm::vec3 local) const { return glm::vec3(toWorld_ * glm::vec4(local, 1.0f)); }
  glm::vec3 offset(glm::vec3 local) const { return world(local) - world(start_); }

 private:
  std::vector<Stretch> circle(const MovinBoxesCircle& turn) const {
    const SceneObject* centre = turn.center.get();
    if (centre == nullptr) return {};
    const glm::vec3 axis = turn.rotateForward ? glm::vec3(0, 0, 1)
                           : turn.rotateUp    ? glm::vec3(0, 1, 0)
                           : turn.rotateLeft  ? glm::vec3(-1, 0, 0)
                                              : glm::vec3(0, 0, 1);
    const glm::vec3 radius = start_ - centre->localPosition();
    const std::string where = "on its circle about " + quoted(*centre);
    std::vector<Stretch> chords;
    glm::vec3 last = start_;
    for (int i = 1; i <= circleChords; ++i) {
      const float angle = glm::two_pi<float>() * static_cast<float>(i) / circleChords;
      const glm::vec3 next = centre->localPosition() + glm::angleAxis(angle, axis) * radius;
      chords.push_back({last, next, where});
      last = next;
    }
    return chords;
  }

  // From the start to its first waypoint, then between any two differently named ones.
  std::vector<Stretch> wandering(const MovinBoxesRandom& run) const {
    std::vector<Stretch> route;
    const SceneObject* first = run.x ? run.x.get() : run.t.empty() ? nullptr : run.t.front().get();
    if (first != nullptr) route.push_back(fromStart(*first));
    for (std::size_t i = 0; i < run.t.size(); ++i)
      for (std::size_t j = i + 1; j < run.t.size(); ++j) {
        const SceneObject* a = run.t[i].get();
        const SceneObject* b = run.t[j].get();
        if (a != nullptr && b != nullptr && a->name() != b->name())
          route.push_back(
              {a->localPosition(), b->localPosition(), "on its way between " + quoted(*a) + " and " + quoted(*b)});
      }
    return route;
  }

  // From the start to the waypoint it heads for, then through them in order: round (0, 1, ...,
  // last, 0), or back and forth over the same stretches but the one from the last back to 0.
  std::vector<Stretch> sequence(const MovinBoxesStaticPos& run) const {
    std::vector<Stretch> route;
    const std::size_t n = run.t.size();
    const auto heading = static_cast<std::size_t>(run.count);
    if (run.count >= 0 && heading < n && run.t[heading]) route.push_back(fromStart(*run.t[heading].get()));
    if (n < 2) return route;
    const std::size_t legs = run.sifira_don ? n - 1 : n;
    for (std::size_t i = 0; i < legs; ++i) {
      const SceneObject* a = run.t[i].get();
      const SceneObject* b = run.t[(i + 1) % n].get();
      if (a != nullptr && b != nullptr)
        route.push_back(
            {a->localPosition(), b->localPosition(), "on its way from " + quoted(*a) + " to " + quoted(*b)});
    }
    return route;
  }

  Stretch fromStart(const SceneObject& waypoint) const {
    return {start_, waypoint.localPosition(), "on its way from where it starts to " + quoted(waypoint)};
  }

  const SceneObject& box_;
  glm::vec3 start_;
  glm::mat4 toWorld_{1.0f};
};

class RidingBoxCheck {
 public:
  RidingBoxCheck(const SceneObject& box, const std::vector<SceneObject*>& roots) : box_(box), route_(box) {
    for (const Collider* collider : solidColliders(box))
      if (auto shape = worldShape(*collider)) body_ = body_ ? enclosing(*body_, *shape) : *shape;
    // Every level but the first waits inactive in the scene: what counts is what is active in it.
    level_ = levelOf(box);
    for (const SceneObject* o : level_ ? level_->children() : roots) collectSolids(*o, box, solids_);
  }

  void run(const std::function<void(std::string)>& fault) const {
    if (!body_) return;
    const std::vector<Stretch> stretches = route_.stretches();
    std::set<const SceneObject*> named;
    for (const Solid& solid : solids_) {
      if (named.contains(solid.party)) continue;
      if (auto meeting = firstMeeting(solid, stretches)) {
        named.insert(solid.party);
        fault(quoted(box_) + ": a riding box" + (level_ ? " of level " + level_->name() : std::string()) + " " +
              *meeting + ", and any tagged touch drops it");
      }
    }
  }

 private:
  // How the box meets the solid: where it starts, else on the first stretch that runs into it.
  std::optional<std::string> firstMeeting(const Solid& solid, const std::vector<Stretch>& stretches) const {
    const std::string what = quoted(*solid.party) + " (tagged \"" + solid.party->tag() + "\")";
    if (firstOverlap(*body_, glm::vec3(0.0f), solid.bounds)) return "overlaps " + what + " where it starts";
    for (const Stretch& s : stretches) {
      const glm::vec3 from = route_.offset(s.from);
      const glm::vec3 travel = route_.offset(s.to) - from;
      if (auto t = firstOverlap(shifted(*body_, from), travel, solid.bounds))
        return "runs into " + what + " " + s.where + ", at " + point(box_.position() + from + travel * *t);
    }
    return std::nullopt;
  }

  const SceneObject& box_;
  RidingRoute route_;
  std::optional<Bounds> body_;
  const SceneObject* level_ = nullptr;
  std::vector<Solid> solids_;
};

}  // namespace

void checkRidingRoutes(const std::vector<SceneObject*>& roots, const std::function<void(std::string)>& fault) {
  for (const SceneObject* box : findAll(roots, isRidingBox)) RidingBoxCheck(*box, roots).run(fault);
}

}  // namespace topple::app
