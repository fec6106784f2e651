#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace topple {
class SceneObject;
namespace render {
class Camera;
}
}  // namespace topple

namespace topple::app {

// The headings a tap shot can take, in degrees about the vertical from the course direction (+z),
// positive towards +x. A tap shot runs parallel to the ray through the touch, so from a camera
// looking along the course it reaches only the cone between the headings of the rays through
// the screen's left and right edges, widest at the bottom of the screen.
struct TapReach {
  float leftmost = 0.0f;
  float rightmost = 0.0f;

  bool covers(float heading) const { return heading >= leftmost && heading <= rightmost; }
};

TapReach tapReach(const render::Camera& camera);

// The heading from `from` to `to` over the ground. A target that is not ahead of `from` along the
// course reads 180, which no tap covers: shots never leave backwards or sideways.
float headingTo(glm::vec3 from, glm::vec3 to);

// Every box and pickup in a level's box container that no tap reaches from the muzzle where the
// level starts, one warning each naming the object, its heading and the reach.
void checkReach(const std::vector<SceneObject*>& roots, const std::function<void(std::string)>& warn);

}  // namespace topple::app
