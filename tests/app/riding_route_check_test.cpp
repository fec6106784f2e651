/*
 * Feeds small JSON scenes to checkRidingRoutes and compares the messages it reports, word for
 * word, with the expected ones. The table of cases starts from one fixture without faults, and
 * each case edits its own copy, so a fault comes from that edit. Positions are written relative to
 * a level's containers, while the messages give world positions. The last test runs the `topple
 * check` command instead, on a temporary copy of the game's assets.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/riding_route_check.h"
#include "support/obstacle_scene.h"
#include "support/temp_folder.h"
#include "support/topple_command.h"

namespace topple::app {
namespace {

using nlohmann::json;

json crate(const std::string& name, json position, const std::string& tag = "Death_10") {
  return {
      {"name", name},
      {"tag", tag},
      {"position", position},
      {"components", {{{"type", "MeshFilter"}, {"mesh", "Box"}}, {{"type", "BoxCollider"}}, {{"type", "Rigidbody"}}}}};
}

// A riding box as the levels make them: off the floor, its hull solid, the box collider off.
json rider(const std::string& name, json position, json mover) {
  // The mover has to stay last, as one case reaches it as component 4. At local height 0.3 the box
  // spans 0.3 to 1.3 in the world and a crate 0 to 1, so they meet wherever their footprints do.
  return {{"name", name},
          {"tag", "Death_10"},
          {"position", position},
          {"components",
           {{{"type", "MeshFilter"}, {"mesh", "Box"}},
            {{"type", "BoxCollider"}, {"enabled", false}},
            {{"type", "MeshCollider"}},
            {{"type", "Rigidbody"}, {"useGravity", false}, {"constraints", 56}},
            mover}}};
}

// A waypoint is tagged and sits right on a box's route, so its collider has to be a trigger: a
// solid one would be a fault in the fixture itself.
json guide(const std::string& name, const std::string& id, json position) {
  return {{"name", name},
          {"id", id},
          {"tag", "unbox"},
          {"position", position},
          {"scale", {0.3, 0.3, 0.3}},
          {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}}}}};
}

// The boxes come first and the obstacles second, as levelPart expects. Every level's containers
// share one origin, so equal local positions in two levels are the same place in the world.
json level(const std::string& name, json boxes, json obstacles) {
  const json origin = {5, 0.5, 0};
  return {{"name", name},
          {"children",
           {{{"name", "Boxes"}, {"position", origin}, {"children", boxes}},
            {{"name", "Obstacles"}, {"position", origin}, {"children", obstacles}}}}};
}

// Level 0 holds a box circling (0, 10) at radius 2, one wandering between A (-2, 20), B (2, 20)
// and C (0, 24) from A, and one running 0 (-2, 30), 1 (2, 30), 2 (2, 32) round from 0, each
// with a crate standing clear of it; level 1 is empty. Positions are in the level's containers.
json ridingScene() {
  // The order matters: a case below picks Sequenced by its index, 2.
  json boxes = json::array({
      rider("Circling", {2, 0.3, 10}, {{"type", "MovinBoxesCircle"}, {"center", "#centre"}, {"rotateUp", true}}),
      rider("Wandering", {-2, 0.3, 20}, {{"type", "MovinBoxesRandom"}, {"speed", 2}, {"t", {"#a", "#b", "#c"}}}),
      rider("Sequenced", {-2, 0.3, 30}, {{"type", "MovinBoxesStaticPos"}, {"speed", 2}, {"t", {"#w0", "#w1", "#w2"}}}),
      crate("Clear", {0, 0, 16}),
  });
  json guides =
      json::array({guide("Centre", "centre", {0, 0.3, 10}), guide("A", "a", {-2, 0.3, 20}),
                   guide("B", "b", {2, 0.3, 20}), guide("C", "c", {0, 0.3, 24}), guide("0", "w0", {-2, 0.3, 30}),
                   guide("1", "w1", {2, 0.3, 30}), guide("2", "w2", {2, 0.3, 32})});
  guides[0].erase("components");
  return {{"objects",
           {{{"name", "Levels"},
             {"tag", "levels"},
             {"children", {level("0", boxes, guides), level("1", json::array(), json::array())}}}}}};
}

std::vector<std::string> faultsOf(const json& scene) {
  return testing_support::layoutFaultsOf(scene, checkRidingRoutes);
}

// Returns a reference, so that a push_back changes the scene itself. Part 0 is the level's boxes,
// part 1 its obstacles.
json& levelPart(json& scene, int level, int part) {
  return scene["objects"][0]["children"][level]["children"][part]["children"];
}

TEST(RidingRouteCheckTest, RidingBoxesClearOfEveryTaggedSolidPass) {
  EXPECT_EQ(faultsOf(ridingScene()), std::vector<std::string>{});
  EXPECT_EQ(faultsOf(testing_support::obstacleScene()), std::vector<std::string>{}) << "the obstacles' own fixture";
}

TEST(RidingRouteCheckTest, ATaggedSolidAtTheStartOrOnTheRouteIsOneFaultNamingLevelBoxObjectAndPlace) {
  const std::string drops = ", and any tagged touch drops it";
  // An empty list of faults means the edited scene must pass; otherwise the messages must match in
  // number, order and text.
  struct Case {
    const char* what;
    std::function<void(json&)> place;
    std::vector<std::string> faults;
  };
  // The first three cases set a one-unit crate ever further from Sequenced, which starts at z 30:
  // at 29 the two just meet, at 28.97 the 0.03 between them still counts as touching, and at 28.9
  // the 0.1 does not.
  const std::vector<Case> cases = {
      {"a crate flush against the start",
       [](json& s) {
         levelPart(s, 0, 0).push_back(crate("Flush", {-2, 0, 29}));
       },
       {"\"Levels/0/Boxes/Sequenced\": a riding box of level 0 overlaps \"Levels/0/Boxes/Flush\" (tagged "
        "\"Death_10\") where it starts" +
        drops}},
      {"a crate just inside the touching gap",
       [](json& s) {
         levelPart(s, 0, 0).push_back(crate("Near", {-2, 0, 28.97}));
       },
       {"\"Levels/0/Boxes/Sequenced\": a riding box of level 0 overlaps \"Levels/0/Boxes/Near\" (tagged "
        "\"Death_10\") where it starts" +
        drops}},
      {"a crate a little more than the gap away",
       [](json& s) {
         levelPart(s, 0, 0).push_back(crate("Far", {-2, 0, 28.9}));
       },
       {}},
      {"a crate across a stretch between random waypoints",
       [](json& s) {
         // Halfway from A (-2, 20) to C (0, 24). The reported place is the riding box's own
         // centre, short of the crate: local (-1.52, 20.95) plus the origin's 5 in x gives (3.48,
         // 20.95).
         levelPart(s, 0, 0).push_back(crate("InTheWay", {-1, 0, 22}));
       },
       {"\"Levels/0/Boxes/Wandering\": a riding box of level 0 runs into \"Levels/0/Boxes/InTheWay\" (tagged "
        "\"Death_10\") on its way between \"Levels/0/Obstacles/A\" and \"Levels/0/Obstacles/C\", at (3.48, 0.80, "
        "20.95)" +
        drops}},
      {"a pedestal on the circle",
       [](json& s) {
         // The circle of radius 2 about (0, 10) passes through (0, 12), where this stands. Its
         // top, at world height 0.8, is above the riding box's underside at 0.3.
         json pedestal = crate("Pedestal", {0, -0.1, 12}, "block");
         pedestal["scale"] = {0.8, 0.8, 0.8};
         levelPart(s, 0, 1).push_back(pedestal);
       },
       {"\"Levels/0/Boxes/Circling\": a riding box of level 0 runs into \"Levels/0/Obstacles/Pedestal\" (tagged "
        "\"block\") on its circle about \"Levels/0/Obstacles/Centre\", at (4.05, 0.80, 11.76)" +
        drops}},
      {"a crate on the way from the last waypoint back to the first",
       [](json& s) {
         // The way back from (2, 32) to (-2, 30) crosses x 0 at z 31, 0.2 from this crate's
         // centre. The stretch along z 30 stays 1.2 away, so it is not at fault.
         levelPart(s, 0, 0).push_back(crate("OnTheWayBack", {0, 0, 31.2}));
       },
       {"\"Levels/0/Boxes/Sequenced\": a riding box of level 0 runs into \"Levels/0/Boxes/OnTheWayBack\" (tagged "
        "\"Death_10\") on its way from \"Levels/0/Obstacles/2\" to \"Levels/0/Obstacles/0\", at (6.05, 0.80, 31.52)" +
        drops}},
      {"the same crate where a box going back and forth never passes",
       [](json& s) {
         levelPart(s, 0, 0).push_back(crate("OnTheWayBack", {0, 0, 31.2}));
         // With this flag the box turns round at the last waypoint and never runs the stretch from
         // 2 straight to 0.
         levelPart(s, 0, 0)[2]["components"][4]["sifira_don"] = true;
       },
       {}},
      {"an untagged crate at the start",
       [](json& s) {
         levelPart(s, 0, 0).push_back(crate("Plain", {-2, 0, 29}, "Untagged"));
       },
       {}},
      {"a trigger at the start",
       [](json& s) {
         json zone = crate("Zone", {-2, 0, 29});
         zone["components"][1]["isTrigger"] = true;
         levelPart(s, 0, 1).push_back(zone);
       },
       {}},
      {"an inactive crate at the start",
       [](json& s) {
         json away = crate("Away", {-2, 0, 29});
         away["active"] = false;
         levelPart(s, 0, 0).push_back(away);
       },
       {}},
      {"a crate of another level at the start",
       [](json& s) {
         // In the world this is the flush crate's place too; it passes because a level's box is
         // checked against its own level.
         levelPart(s, 1, 0).push_back(crate("Elsewhere", {-2, 0, 29}));
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json scene = ridingScene();
    c.place(scene);
    EXPECT_EQ(faultsOf(scene), c.faults);
  }
}

TEST(RidingRouteCheckTest, ABoxOutsideALevelIsCheckedAgainstTheWholeScene) {
  // With no level around the box, the message has no level number and the place no container
  // offset. The box circles at radius 1 about z 1, so it starts 2.4 from the crate but comes
  // within 0.4 of its z.
  json scene = {{"objects",
                 {rider("Loose", {0, 0.3, 0}, {{"type", "MovinBoxesCircle"}, {"center", "Centre"}, {"rotateUp", true}}),
                  {{"name", "Centre"}, {"tag", "unbox"}, {"position", {0, 0.3, 1}}},
                  crate("Crate", {0, 0, 2.4})}}};
  EXPECT_EQ(faultsOf(scene),
            std::vector<std::string>{"\"Loose\": a riding box runs into \"Crate\" (tagged \"Death_10\") "
                                     "on its circle about \"Centre\", at (-0.94, 0.30, 1.35), and any "
                                     "tagged touch drops it"});
}

// A crate set down against the circling box of stage 0's level 3: `topple check` fails, naming the
// file, the level, the box and the crate.
TEST(RidingRouteCheckTest, TheContentCheckFailsARidingBoxInTheWayOfACrate) {
  testing_support::TempFolder scratch;
  const std::filesystem::path assets = scratch / "assets";
  std::filesystem::copy(TOPPLE_SOURCE_DIR "/assets", assets, std::filesystem::copy_options::recursive);
  json scene = json::parse(testing_support::readFile(assets / "scenes/stage0.json"));
  for (json& root : scene["objects"])
    if (root["name"] == "Levels") {
      json& boxes = root["children"][3]["children"][0]["children"];
      for (const json& box : boxes)
        if (box.dump().find("MovinBoxesCircle") != std::string::npos) {
          // Copying a box of the level gives the new crate a tag and components from the real
          // content.
          json crate = boxes[0];
          crate["name"] = "Flush";
          crate["position"] = {box["position"][0], 0, box["position"][2].get<double>() + 1.0};
          // Adding to the array can move its elements, leaving `box` and the loop's iterators
          // dangling, so the loop must end right after this.
          boxes.push_back(crate);
          break;
        }
    }
  testing_support::writeFile(assets / "scenes/stage0.json", scene.dump(2));

  const auto checked = testing_support::runTopple("check --assets " + assets.string(), scratch);
  EXPECT_EQ(checked.exitCode, 1);
  // The expression has to match the whole output, so a second fault anywhere in the content would
  // fail the test too.
  EXPECT_THAT(checked.out,
              ::testing::MatchesRegex("scenes/stage0.json: /: \"Levels/3/Boxes/Box [0-9]+\": a riding box of "
                                      "level 3 overlaps \"Levels/3/Boxes/Flush\" \\(tagged \"Death_[0-9]+\"\\) "
                                      "where it starts, and any tagged touch drops it\n"));
}

}  // namespace
}  // namespace topple::app
