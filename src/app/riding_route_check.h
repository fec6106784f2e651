#pragma once

#include <functional>
#include <string>
#include <vector>

namespace topple {
class SceneObject;
}  // namespace topple

namespace topple::app {

// A riding box (MovinBoxesCircle, MovinBoxesRandom, MovinBoxesStaticPos) falls at its first touch
// of anything tagged, so its box must stand clear of every tagged solid of its level where it
// starts and all along the route its guides give it: the whole circle about its centre, every
// stretch between two of its random waypoints, its sequence of waypoints in their order (each
// route taken through the guides' centres, from the box's start to its first waypoint). A box in
// the way is one fault per object it would touch, naming the box, its level, the object and
// where on the route they meet. Objects that move by themselves are taken where they start.
void checkRidingRoutes(const std::vector<SceneObject*>& roots, const std::function<void(std::string)>& fault);

}  // namespace topple::app
