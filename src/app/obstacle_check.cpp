/*
 * Walks the scene tree under each root and reports obstacle components whose setup lacks something
 * they rely on. One ObstacleCheck visits each object depth first, picks the rules by the
 * components it finds there, and sends each broken rule as one line to the caller's callback.
 * Checking goes on after a fault, so one pass can list several for the same object; steps that
 * would read an unset reference are skipped. The riding routes are checked last, over the same
 * roots.
 */
#include "app/obstacle_check.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "app/riding_route_check.h"
#include "core/scene_contract.h"
#include "course/jumpin_boxes.h"
#include "course/movin_boxes_circle.h"
#include "course/movin_boxes_left_to_right.h"
#include "course/movin_boxes_random.h"
#include "course/movin_boxes_static_pos.h"
#include "course/movin_boxes_up_to_down.h"
#include "course/rope.h"
#include "course/rope_box_trigger.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"

namespace topple::app {
namespace {

using Fault = std::function<void(std::string)>;

std::string quoted(const SceneObject& o) { return "\"" + o.path() + "\""; }

// Local positions mean the same under both: the guide may sit outside the box container, whose
// every child holds up the level's end.
bool placedAlike(const SceneObject* a, const SceneObject* b) {
  // Also true when both are null, that is, when box and guide both stand at the root of the scene.
  if (a == b) return true;
  // A root object and a parented one are refused even if the parent sits at the origin, unturned
  // and unscaled.
  if (a == nullptr || b == nullptr) return false;
  // The limit holds for each matrix entry by itself, so parents 0.001 apart along x already
  // differ: gap[3][0] is then 0.001, above 0.0001.
  const glm::mat4 gap = a->localToWorld() - b->localToWorld();
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row)
      if (std::abs(gap[column][row]) > 1e-4f) return false;
  return true;
}

// False for an object without colliders; one trigger among solid colliders is enough.
bool hasTrigger(const SceneObject& o) {
  const std::vector<Collider*> colliders = o.getComponents<Collider>();
  return std::any_of(colliders.begin(), colliders.end(), [](const Collider* c) { return c->isTrigger(); });
}

class ObstacleCheck {
 public:
  // Keeps a reference, not a copy, so the callback must outlive the check.
  explicit ObstacleCheck(const Fault& fault) : fault_(fault) {}

  // The tests are independent, so an object with two obstacle components gets the rules of both.
  // The walk does not ask whether an object is active before applying them.
  void visit(const SceneObject& o) {
    if (auto* c = o.getComponent<MovinBoxesCircle>()) checkCircle(o, *c);
    if (o.getComponent<MovinBoxesLeftToRight>() != nullptr) needsBody(o, "MovinBoxesLeftToRight");
    if (o.getComponent<MovinBoxesUpToDown>() != nullptr) needsBody(o, "MovinBoxesUpToDown");
    if (auto* c = o.getComponent<MovinBoxesRandom>()) checkRandom(o, *c);
    if (auto* c = o.getComponent<MovinBoxesStaticPos>()) checkSequenced(o, *c);
    if (o.getComponent<JumpinBoxes>() != nullptr) needsBody(o, "JumpinBoxes");
    if (auto* c = o.getComponent<Rope>()) checkRope(o, *c);
    if (auto* c = o.getComponent<rope_box_trigger>()) checkThrowZone(o, *c);
    for (const SceneObject* child : o.children()) visit(*child);
  }

 private:
  void needsBody(const SceneObject& box, const std::string& type) {
    if (box.getComponent<Rigidbody>() == nullptr) fault(box, type + " needs a Rigidbody on its box");
  }

  // The falling variants turn their box's mesh collider solid and let its body fall.
  void needsFallingBox(const SceneObject& box, const std::string& type) {
    needsBody(box, type);
    if (box.getComponent<MeshCollider>() == nullptr) fault(box, type + " needs a MeshCollider on its box");
  }

  // Guides are read by their local positions, so they must share the box's parent or sit under
  // one placed exactly like it.
  bool checkGuide(const SceneObject& box, const Ref<SceneObject>& guide, const std::string& what) {
    // The result only says whether the guide is set: a misplaced or wrongly tagged one is reported
    // and still returns true, so that checkWaypoint goes on to its colliders.
    const SceneObject* g = guide.get();
    if (g == nullptr) {
      fault(box, what + " is not set");
      return false;
    }
    if (!placedAlike(g->parent(), box.parent()))
      fault(box, what + " " + quoted(*g) + " must share the box's parent or a parent placed like it");
    if (g->tag() != contract::tag::unbox)
      fault(box, what + " " + quoted(*g) + " must be tagged \"" + contract::tag::unbox + "\"");
    return true;
  }

  void checkWaypoint(const SceneObject& box, const Ref<SceneObject>& waypoint, const std::string& what) {
    // The order matters: checkGuide has to rule out a null waypoint before it is dereferenced for
    // its colliders.
    if (checkGuide(box, waypoint, what) && !hasTrigger(*waypoint.get()))
      fault(box, what + " " + quoted(*waypoint.get()) + " needs a trigger collider");
  }

  void checkCircle(const SceneObject& box, const MovinBoxesCircle& circle) {
    needsFallingBox(box, "MovinBoxesCircle");
    checkGuide(box, circle.center, "MovinBoxesCircle's center");
  }

  void checkRandom(const SceneObject& box, const MovinBoxesRandom& random) {
    needsFallingBox(box, "MovinBoxesRandom");
    // A set, so repeated names count once: waypoints named 0, 0 and 1 give two names and pass,
    // while two both named 0 give one and are reported.
    std::set<std::string> names;
    for (std::size_t i = 0; i < random.t.size(); ++i) {
      checkWaypoint(box, random.t[i], "MovinBoxesRandom's waypoint " + std::to_string(i));
      if (random.t[i]) names.insert(random.t[i].get()->name());
    }
    if (names.size() < 2) fault(box, "MovinBoxesRandom needs at least two waypoints with different names");
  }

  void checkSequenced(const SceneObject& box, const MovinBoxesStaticPos& route) {
    needsFallingBox(box, "MovinBoxesStaticPos");
    // There is no return here: a lone waypoint still gets its own checks below.
    if (route.t.size() < 2) fault(box, "MovinBoxesStaticPos needs at least two waypoints");
    for (std::size_t i = 0; i < route.t.size(); ++i) {
      const std::string what = "MovinBoxesStaticPos's waypoint " + std::to_string(i);
      checkWaypoint(box, route.t[i], what);
      const SceneObject* waypoint = route.t[i].get();
      // The name must be the plain decimal index: the second entry has to be named 1, and 01 is
      // refused.
      if (waypoint != nullptr && waypoint->name() != std::to_string(i))
        fault(box, what + " " + quoted(*waypoint) + " must be named \"" + std::to_string(i) + "\"");
    }
  }

  void checkRope(const SceneObject& segment, const Rope& rope) {
    if (segment.getComponent<HingeJoint>() == nullptr) fault(segment, "a Rope segment needs a HingeJoint");
    const SceneObject* box = rope.box.get();
    if (box == nullptr) {
      fault(segment, "Rope's box is not set");
      return;
    }
    if (box->getComponent<Rigidbody>() == nullptr) fault(segment, "Rope's box " + quoted(*box) + " needs a Rigidbody");
    if (box->getComponent<FixedJoint>() == nullptr)
      fault(segment, "Rope's box " + quoted(*box) + " needs a FixedJoint that holds it to the rope");
  }

  void checkThrowZone(const SceneObject& zone, const rope_box_trigger& thrower) {
    if (!hasTrigger(zone)) fault(zone, "rope_box_trigger needs a trigger collider on its object");
    const SceneObject* box = thrower.go.get();
    if (box == nullptr) fault(zone, "rope_box_trigger's go is not set");
    else if (box->getComponent<Rigidbody>() == nullptr)
      fault(zone, "rope_box_trigger's go " + quoted(*box) + " needs a Rigidbody");
  }

  void fault(const SceneObject& o, const std::string& rule) { fault_(quoted(o) + ": " + rule); }

  const Fault& fault_;
};

}  // namespace

// Entries of roots are dereferenced untested, so none may be null.
void checkObstacles(const std::vector<SceneObject*>& roots, const Fault& fault) {
  ObstacleCheck check(fault);
  for (const SceneObject* root : roots) check.visit(*root);
  checkRidingRoutes(roots, fault);
}

}  // namespace topple::app
