/*
 * Works out which headings a tap can give a shot and warns of boxes that lie outside them. Both
 * side edges of the screen are sampled through the camera to get the range, then each box's
 * heading from the muzzle is compared with it. Shots and targets go through the same headingOf, so
 * the angles share one convention.
 */
#include "app/reach_check.h"

#include <cmath>
#include <sstream>

#include "app/scene_search.h"
#include "core/scene_contract.h"
#include "platform/engine/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/virtual_screen.h"
#include "shooting/tap_shot.h"

namespace topple::app {
namespace {

namespace tag = contract::tag;

// Rows sampled down each side edge of the screen: the heading changes smoothly along an edge.
constexpr int edgeSamples = 129;
// Marks a heading that does not point ahead; real ones stay within -90 to 90, so they cannot be
// mistaken for it.
constexpr float behind = 180.0f;

float headingOf(glm::vec3 velocity) {
  // Height plays no part: (1, 5, 1) gives 45 degrees and (-1, 0, 1) gives -45. Straight sideways,
  // with z at 0, already counts as behind.
  if (velocity.z <= 0.0f) return behind;
  return glm::degrees(std::atan2(velocity.x, velocity.z));
}

float edgeHeading(const render::Camera& camera, float x, int row) {
  // Dividing by edgeSamples - 1 puts the last row, 128, exactly on the far end of the edge and row
  // 64 halfway.
  const float y = render::virtualScreenHeight * static_cast<float>(row) / (edgeSamples - 1);
  return headingOf(tapShotVelocity(camera.screenPointToRay({x, y}).direction, 1.0f));
}

std::string degrees(float value) {
  std::ostringstream out;
  out.precision(1);
  out << std::fixed << value;
  return out.str();
}

}  // namespace

TapReach tapReach(const render::Camera& camera) {
  // Starts inside out, so if no sampled ray points ahead the range stays 180 to -180 and covers()
  // refuses every heading.
  TapReach reach{behind, -behind};
  for (int row = 0; row < edgeSamples; ++row) {
    const float left = edgeHeading(camera, 0.0f, row);
    const float right = edgeHeading(camera, render::virtualScreenWidth, row);
    if (left != behind) reach.leftmost = std::min(reach.leftmost, left);
    // Without this test a single ray pointing backwards would push rightmost to 180, and targets
    // behind the muzzle would pass as covered.
    if (right != behind) reach.rightmost = std::max(reach.rightmost, right);
  }
  return reach;
}

float headingTo(glm::vec3 from, glm::vec3 to) { return headingOf(to - from); }

void checkReach(const std::vector<SceneObject*>& roots, const std::function<void(std::string)>& warn) {
  const auto cameras = findAll(roots, [](SceneObject* o) { return o->getComponent<render::Camera>() != nullptr; });
  const auto muzzles = findAll(roots, [](SceneObject* o) { return o->tag() == tag::muzzle; });
  const auto levels = findAll(roots, [](SceneObject* o) { return o->tag() == tag::levels; });
  // Without exactly one of each the layout check already says what is wrong.
  if (cameras.size() != 1 || muzzles.size() != 1 || levels.size() != 1) return;
  const TapReach reach = tapReach(*cameras.front()->getComponent<render::Camera>());
  const glm::vec3 muzzle = muzzles.front()->position();
  for (SceneObject* level : levels.front()->children()) {
    SceneObject* boxes = level->child(contract::levelBoxesChild);
    if (boxes == nullptr) continue;
    for (SceneObject* box : boxes->children()) {
      const float heading = headingTo(muzzle, box->position());
      if (reach.covers(heading)) continue;
      warn("\"" + box->path() + "\" is out of a tap's reach from the muzzle: heading " + degrees(heading) +
           " degrees, taps reach " + degrees(reach.leftmost) + " to " + degrees(reach.rightmost));
    }
  }
}

}  // namespace topple::app
