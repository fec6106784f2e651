/*
 * Tests the obstacle layout rules by breaking a scene that passes. A helper builds the scene as
 * JSON, a small edit breaks one rule, and the result is read through the content format and
 * checked, giving a list of messages. The first test shows that the unedited scene gives none,
 * which lets the table of cases in the second put every message down to its edit. The edits reach
 * objects either by name, through the helpers below, or by index, so they depend on the order in
 * which the helper scene lists its objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/obstacle_check.h"
#include "support/obstacle_scene.h"

namespace topple::app {
namespace {

using nlohmann::json;

// The obstacle faults of one scene file, read through the real content format.
std::vector<std::string> faultsOf(const json& scene) { return testing_support::layoutFaultsOf(scene, checkObstacles); }

// Searches the direct children of the first two roots, Boxes and then Rope. Objects under the
// third root, Guides, are not found, so the cases reach those by index. The result refers into the
// scene, so assigning to it edits the scene. A wrong name throws instead of leaving the scene
// unbroken.
json& componentOf(json& scene, const std::string& object, const std::string& type) {
  for (json& o : scene["objects"][0]["children"])
    if (o["name"] == object)
      for (json& c : o["components"])
        if (c["type"] == type) return c;
  for (json& o : scene["objects"][1]["children"])
    if (o["name"] == object)
      for (json& c : o["components"])
        if (c["type"] == type) return c;
  throw std::runtime_error("no " + type + " on " + object);
}

// Removes every component of the type from each object of that name, under any root. Unlike
// componentOf it does nothing when there is no match; the case then fails because its expected
// message is missing.
void dropComponent(json& scene, const std::string& object, const std::string& type) {
  for (json& root : scene["objects"])
    for (json& o : root["children"])
      if (o["name"] == object) {
        json& list = o["components"];
        // remove_if moves the components to keep to the front and erase cuts off the rest, so the
        // kept ones stay in order.
        list.erase(std::remove_if(list.begin(), list.end(), [&](const json& c) { return c["type"] == type; }),
                   list.end());
      }
}

// The baseline for the table below: if this scene already had faults, the counts there would mean
// nothing.
TEST(ObstacleCheckTest, EveryObstacleLaidOutAsTheLevelsNeedPasses) {
  EXPECT_EQ(faultsOf(testing_support::obstacleScene()), std::vector<std::string>{});
}

TEST(ObstacleCheckTest, EachBrokenRuleIsOneLineNamingTheObjectAndTheRule) {
  // One edit and what it must produce. The rule only labels a failure, while the fault must equal
  // a reported message in full. The count covers all messages, and is above 1 where an edit breaks
  // more than the named rule.
  struct Case {
    const char* rule;
    std::function<void(json&)> breakIt;
    std::string fault;
    std::size_t faults = 1;
  };
  const std::vector<Case> cases = {
      {"a circle's centre is a guide", [](json& s) { s["objects"][0]["children"][1]["tag"] = "Untagged"; },
       "\"Boxes/Circling\": MovinBoxesCircle's center \"Boxes/Centre\" must be tagged \"unbox\""},
      {"a circle's centre beside the box",
       [](json& s) { componentOf(s, "Circling", "MovinBoxesCircle")["center"] = "Rope"; },
       "\"Boxes/Circling\": MovinBoxesCircle's center \"Rope\" must share the box's parent or a parent placed like "
       "it",
       2},
      {"guides beside the box container are placed like it",
       [](json& s) {
         // Moves the whole Guides container, not a single guide, by a thousandth of a unit. Even
         // that counts as placed differently, and three faults are expected, with waypoint 0's
         // among them.
         s["objects"][2]["position"] = {0, 0, 0.001};
       },
       "\"Boxes/Wandering\": MovinBoxesRandom's waypoint 0 \"Guides/A\" must share the box's parent or a parent "
       "placed like it",
       3},
      {"a falling box has a mesh collider", [](json& s) { dropComponent(s, "Wandering", "MeshCollider"); },
       "\"Boxes/Wandering\": MovinBoxesRandom needs a MeshCollider on its box"},
      {"a sweeping box has a body", [](json& s) { dropComponent(s, "Sweeping", "Rigidbody"); },
       "\"Boxes/Sweeping\": MovinBoxesLeftToRight needs a Rigidbody on its box"},
      {"waypoints have triggers", [](json& s) { s["objects"][2]["children"][1]["components"][0]["isTrigger"] = false; },
       // Solid, the tagged waypoint is also in the box's way, and would drop it.
       "\"Boxes/Wandering\": MovinBoxesRandom's waypoint 1 \"Guides/B\" needs a trigger collider", 2},
      {"a random box has two differently named waypoints",
       [](json& s) {
         // The list still has two entries, so the number of waypoints is met and only the demand
         // for different names fails.
         componentOf(s, "Wandering", "MovinBoxesRandom")["t"] = {"Guides/A", "Guides/A"};
       },
       "\"Boxes/Wandering\": MovinBoxesRandom needs at least two waypoints with different names"},
      {"sequenced waypoints are named by index", [](json& s) { s["objects"][0]["children"][8]["name"] = "3"; },
       "\"Boxes/Sequenced\": MovinBoxesStaticPos's waypoint 2 \"Boxes/3\" must be named \"2\""},
      {"a sequenced box has two waypoints",
       [](json& s) { componentOf(s, "Sequenced", "MovinBoxesStaticPos")["t"] = {"#w0"}; },
       "\"Boxes/Sequenced\": MovinBoxesStaticPos needs at least two waypoints"},
      {"a waypoint is set", [](json& s) { componentOf(s, "Sequenced", "MovinBoxesStaticPos")["t"][1] = nullptr; },
       "\"Boxes/Sequenced\": MovinBoxesStaticPos's waypoint 1 is not set"},
      {"a jumping box has a body", [](json& s) { dropComponent(s, "Jumping", "Rigidbody"); },
       "\"Boxes/Jumping\": JumpinBoxes needs a Rigidbody on its box"},
      {"a rope segment has a hinge", [](json& s) { s["objects"][1]["children"][0]["components"].erase(2); },
       "\"Rope/Segment\": a Rope segment needs a HingeJoint"},
      {"a rope's box is held by a fixed joint", [](json& s) { dropComponent(s, "Hanging", "FixedJoint"); },
       "\"Rope/Segment\": Rope's box \"Boxes/Hanging\" needs a FixedJoint that holds it to the rope"},
      {"a rope's box has a body", [](json& s) { componentOf(s, "Segment", "Rope")["box"] = "Boxes/Centre"; },
       "\"Rope/Segment\": Rope's box \"Boxes/Centre\" needs a Rigidbody", 2},
      {"a rope has a box", [](json& s) { componentOf(s, "Segment", "Rope")["box"] = nullptr; },
       "\"Rope/Segment\": Rope's box is not set"},
      {"a throw zone's box has a body", [](json& s) { componentOf(s, "Zone", "rope_box_trigger")["go"] = "Rope"; },
       "\"Rope/Zone\": rope_box_trigger's go \"Rope\" needs a Rigidbody"},
      {"a throw zone is a trigger", [](json& s) { componentOf(s, "Zone", "CapsuleCollider")["isTrigger"] = false; },
       "\"Rope/Zone\": rope_box_trigger needs a trigger collider on its object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // Each case gets a fresh scene, so no edit carries over into the next one.
    json scene = testing_support::obstacleScene();
    c.breakIt(scene);
    const std::vector<std::string> faults = faultsOf(scene);
    EXPECT_NE(std::find(faults.begin(), faults.end(), c.fault), faults.end()) << ::testing::PrintToString(faults);
    // The search above accepts extra messages; this count does not. Giving the circle the centre
    // "Rope", for example, must yield the quoted line and exactly one more.
    EXPECT_EQ(faults.size(), c.faults) << ::testing::PrintToString(faults);
  }
}

}  // namespace
}  // namespace topple::app
