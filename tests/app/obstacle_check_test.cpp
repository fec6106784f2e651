#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/obstacle_check.h"
#include "core/scene_contract.h"
#include "platform/engine/asset_library.h"
#include "support/temp_folder.h"

namespace topple::app {
namespace {

using nlohmann::json;

json box(const std::string& name, json position, json obstacle) {
  return {{"name", name},
          {"tag", "Death_10"},
          {"position", position},
          {"components",
           {{{"type", "MeshFilter"}, {"mesh", "Box"}},
            {{"type", "MeshRenderer"}},
            {{"type", "MeshCollider"}},
            {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}, {"constraints", 56}},
            obstacle}}};
}

json waypoint(const std::string& name, json position) {
  return {{"name", name},
          {"tag", "unbox"},
          {"position", position},
          {"scale", {0.2, 0.2, 0.2}},
          {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}}}}};
}

// One sound instance of every obstacle: the boxes in the box container, guides beside them or
// in a container placed alike, the rope beside it.
json soundScene() {
  json boxes = json::array({
      box("Circling", {2, 1, 10}, {{"type", "MovinBoxesCircle"}, {"center", "#centre"}, {"rotateForward", true}}),
      waypoint("Centre", {0, 1, 10}),
      box("Sweeping", {0, 0, 14},
          {{"type", "MovinBoxesLeftToRight"}, {"right_x", 3}, {"left_x", -3}, {"startin_x", 0}, {"speed", 2}}),
      box("Running", {0, 0, 18},
          {{"type", "MovinBoxesUpToDown"}, {"up_z", 20}, {"down_z", 16}, {"startin_z", 18}, {"speed", 2}}),
      box("Wandering", {-3, 1, 22},
          {{"type", "MovinBoxesRandom"}, {"speed", 2}, {"t", {"Guides/A", "Guides/B", "Guides/C"}}}),
      box("Sequenced", {-3, 1, 28},
          {{"type", "MovinBoxesStaticPos"}, {"speed", 2}, {"t", {"#w0", "#w1", "#w2"}}, {"sifira_don", true}}),
      waypoint("0", {-3, 1, 28}),
      waypoint("1", {3, 1, 28}),
      waypoint("2", {3, 1, 31}),
      {{"name", "Jumping"},
       {"tag", "Death_10"},
       {"position", {0, 0.5, 34}},
       {"components",
        {{{"type", "MeshFilter"}, {"mesh", "Box"}},
         {{"type", "MeshCollider"}},
         {{"type", "Rigidbody"}, {"constraints", 56}},
         {{"type", "JumpinBoxes"}, {"height", 2}, {"speed", 8}},
         {{"type", "SideBoost"}}}}},
      {{"name", "Hanging"},
       {"tag", "Death_10"},
       {"position", {0, 4, 40}},
       {"components",
        {{{"type", "MeshFilter"}, {"mesh", "Box"}},
         {{"type", "MeshCollider"}},
         {{"type", "Rigidbody"}},
         {{"type", "FixedJoint"}, {"connectedBody", "Rope/Segment"}}}}},
  });
  boxes[6]["id"] = "w0";
  boxes[7]["id"] = "w1";
  boxes[8]["id"] = "w2";
  boxes[1]["id"] = "centre";
  json rope = {{"name", "Rope"},
               {"position", {0, 8, 40}},
               {"children",
                {{{"name", "Segment"},
                  {"position", {0, -1.5, 0}},
                  {"components",
                   {{{"type", "Rigidbody"}},
                    {{"type", "CapsuleCollider"}, {"radius", 0.2}, {"height", 3}},
                    {{"type", "HingeJoint"}, {"anchor", {0, 1.5, 0}}, {"axis", {0, 0, 1}}},
                    {{"type", "Rope"}, {"speed", 50}, {"box", "Boxes/Hanging"}}}}},
                 {{"name", "Zone"},
                  {"tag", "rope_box_trigger"},
                  {"position", {0, -7.5, 0}},
                  {"components",
                   {{{"type", "CapsuleCollider"}, {"isTrigger", true}},
                    {{"type", "rope_box_trigger"}, {"go", "Boxes/Hanging"}}}}}}}};
  // Outside the box container, whose children all hold up the level's end, placed like it.
  json guides = {{"name", "Guides"},
                 {"children", {waypoint("A", {-3, 1, 22}), waypoint("B", {3, 1, 22}), waypoint("C", {0, 1, 25})}}};
  return {{"objects", {{{"name", "Boxes"}, {"children", boxes}}, rope, guides}}};
}

void write(const std::filesystem::path& file, const json& document) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << document.dump(2);
}

// The obstacle faults of one scene file, read through the real content format.
std::vector<std::string> faultsOf(const json& scene) {
  testing_support::TempFolder folder;
  json tags = json::array({"Death_10"});
  for (const char* each : contract::gameTags) tags.push_back(each);
  write(folder / "build.json", {{"scenes", {"scenes/s.json"}}});
  write(folder / "tags.json", {{"tags", tags}});
  write(folder / "scenes/s.json", scene);
  std::vector<std::string> said;
  const AssetLibrary library(folder.path());
  for (const ContentFault& f :
       library.checkAll([&said](const std::string&, const std::vector<SceneObject*>&roots, std::vector<ContentFault>&) {
         checkObstacles(roots, [&said](std::string message) { said.push_back(std::move(message)); });
       }))
    said.push_back("format: " + f.describe());
  return said;
}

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

void dropComponent(json& scene, const std::string& object, const std::string& type) {
  for (json& root : scene["objects"])
    for (json& o : root["children"])
      if (o["name"] == object) {
        json& list = o["components"];
        list.erase(std::remove_if(list.begin(), list.end(), [&](const json& c) { return c["type"] == type; }),
                   list.end());
      }
}

TEST(ObstacleCheckTest, EveryObstacleLaidOutAsTheLevelsNeedPasses) {
  EXPECT_EQ(faultsOf(soundScene()), std::vector<std::string>{});
}

TEST(ObstacleCheckTest, EachBrokenRuleIsOneLineNamingTheObjectAndTheRule) {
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
       "\"Boxes/Wandering\": MovinBoxesRandom's waypoint 1 \"Guides/B\" needs a trigger collider"},
      {"a random box has two differently named waypoints",
       [](json& s) {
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
    json scene = soundScene();
    c.breakIt(scene);
    const std::vector<std::string> faults = faultsOf(scene);
    EXPECT_NE(std::find(faults.begin(), faults.end(), c.fault), faults.end()) << ::testing::PrintToString(faults);
    EXPECT_EQ(faults.size(), c.faults) << ::testing::PrintToString(faults);
  }
}

}  // namespace
}  // namespace topple::app
