#pragma once

#include <functional>
#include <string>
#include <vector>

namespace topple {
class SceneObject;
}  // namespace topple

namespace topple::app {

// What the course obstacles rely on in a scene: guides (circle centres and waypoints) tagged
// "unbox" beside their box under one parent, waypoints with trigger volumes and, for sequenced
// boxes, named by their index; the bodies and colliders each obstacle changes; a rope segment's
// hinge and its box's body and fixed joint; a throw zone's trigger and its box's body; riding
// boxes clear of what would drop them (riding_route_check.h). Each fault is one line naming the
// object and the rule.
void checkObstacles(const std::vector<SceneObject*>& roots, const std::function<void(std::string)>& fault);

}  // namespace topple::app
