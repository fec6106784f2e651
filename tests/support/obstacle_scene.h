#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

namespace topple::testing_support {

// One sound instance of every course obstacle, as a scene file: in "Boxes" (the box container)
// a circling, a sweeping, a running, a wandering, a sequenced, a jumping (with SideBoost) and a
// hanging box, with the circle's centre and the sequenced waypoints "0" to "2" beside them;
// the random waypoints "A" to "C" in "Guides", placed like "Boxes"; the rope "Rope" of one
// hinged segment "Segment" holding "Hanging", with its throw zone "Zone".
nlohmann::json obstacleScene();

// A content folder whose one scene is `scene`, with the game's tags and "Death_10".
void writeObstacleContent(const std::filesystem::path& folder, const nlohmann::json& scene);

}  // namespace topple::testing_support
