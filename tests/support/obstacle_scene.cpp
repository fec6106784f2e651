/*
 * Builds a small level as JSON holding the moving obstacles, writes it out as a content folder and
 * runs a layout check on it. A test can take the scene from obstacleScene, alter it and pass it to
 * layoutFaultsOf, which gives back the messages as plain strings. The scene, the build list and
 * the tag list have to agree for the content to load.
 */
#include "support/obstacle_scene.h"

#include <fstream>
#include <string>

#include "core/scene_contract.h"
#include "platform/engine/asset_library.h"
#include "support/temp_folder.h"

namespace topple::testing_support {
namespace {

using nlohmann::json;

void write(const std::filesystem::path& file, const json& document) {
  std::filesystem::create_directories(file.parent_path());
  // The stream is a temporary, so the file is flushed and closed when this statement ends, before
  // anything reads it.
  std::ofstream(file) << document.dump(2);
}

// A unit crate as the levels make them, with this body and obstacle.
json box(const std::string& name, json position, json body, json obstacle) {
  return {{"name", name},
          {"tag", "Death_10"},
          {"position", position},
          {"components",
           {{{"type", "MeshFilter"}, {"mesh", "Box"}},
            {{"type", "MeshRenderer"}},
            {{"type", "MeshCollider"}},
            body,
            obstacle}}};
}

// A marker for a path: its collider is a trigger, so it blocks nothing, and its tag sets it apart
// from the crates it shares a container with.
json waypoint(const std::string& name, json position) {
  return {{"name", name},
          {"tag", "unbox"},
          {"position", position},
          {"scale", {0.2, 0.2, 0.2}},
          {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}}}}};
}

// One sound instance of every obstacle: the boxes in the box container, guides beside them or
// in a container placed alike, the rope beside it.
}  // namespace

// Obstacles refer to other objects in two ways: "#centre" means the object whose id is "centre",
// and "Guides/A" is a path from the scene's roots.
json obstacleScene() {
  // A falling box rides kinematic until stopped; a sweeping or jumping one is a dynamic body.
  const json riding = {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}, {"constraints", 56}};
  const json upright = {{"type", "Rigidbody"}, {"constraints", 56}};
  json boxes = json::array({
      box("Circling", {2, 1, 10}, riding,
          {{"type", "MovinBoxesCircle"}, {"center", "#centre"}, {"rotateForward", true}}),
      waypoint("Centre", {0, 1, 10}),
      box("Sweeping", {0, 0, 14}, upright,
          {{"type", "MovinBoxesLeftToRight"}, {"right_x", 3}, {"left_x", -3}, {"startin_x", 0}, {"speed", 2}}),
      box("Running", {0, 0, 18}, upright,
          {{"type", "MovinBoxesUpToDown"}, {"up_z", 20}, {"down_z", 16}, {"startin_z", 18}, {"speed", 2}}),
      box("Wandering", {-3, 1, 22}, riding,
          {{"type", "MovinBoxesRandom"}, {"speed", 2}, {"t", {"Guides/A", "Guides/B", "Guides/C"}}}),
      box("Sequenced", {-3, 1, 28}, riding,
          {{"type", "MovinBoxesStaticPos"}, {"speed", 2}, {"t", {"#w0", "#w1", "#w2"}}, {"sifira_don", true}}),
      waypoint("0", {-3, 1, 28}),
      waypoint("1", {3, 1, 28}),
      waypoint("2", {3, 1, 31}),
      box("Jumping", {0, 0.5, 34}, upright, {{"type", "JumpinBoxes"}, {"height", 2}, {"speed", 8}}),
      box("Hanging", {0, 4, 40}, {{"type", "Rigidbody"}}, {{"type", "FixedJoint"}, {"connectedBody", "Rope/Segment"}}),
  });
  // Ids are attached by position in the array above: 6 to 8 are the waypoints "0" to "2", 1 is
  // "Centre" and 9 is "Jumping". Inserting or reordering an entry means changing these indices
  // too.
  boxes[6]["id"] = "w0";
  boxes[7]["id"] = "w1";
  boxes[8]["id"] = "w2";
  boxes[1]["id"] = "centre";
  boxes[9]["components"].push_back({{"type", "SideBoost"}});
  // The segment's centre is at height 8 - 1.5 = 6.5 and its hinge anchor 1.5 above that, so it
  // swings about the rope's own position at 8. The zone lies below at 8 - 7.5 = 0.5.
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

void writeObstacleContent(const std::filesystem::path& folder, const json& scene) {
  // The crates' tag is added by hand next to the game's own tags, so that the list covers it too.
  json tags = json::array({"Death_10"});
  for (const char* each : contract::gameTags) tags.push_back(each);
  write(folder / "build.json", {{"scenes", {"scenes/s.json"}}});
  write(folder / "tags.json", {{"tags", tags}});
  write(folder / "scenes/s.json", scene);
}

std::vector<std::string> layoutFaultsOf(const json& scene, const LayoutCheck& check) {
  TempFolder folder;
  writeObstacleContent(folder.path(), scene);
  std::vector<std::string> said;
  const AssetLibrary library(folder.path());
  // The check's messages go straight into said while checkAll runs, so they come before the
  // library's own faults, which the loop adds afterwards with the "format: " prefix.
  for (const ContentFault& f :
       library.checkAll([&](const std::string&, const std::vector<SceneObject*>&roots, std::vector<ContentFault>&) {
         check(roots, [&said](std::string message) { said.push_back(std::move(message)); });
       }))
    said.push_back("format: " + f.describe());
  return said;
}

}  // namespace topple::testing_support
