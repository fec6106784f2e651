#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace topple {
class SceneObject;
}

namespace topple::testing_support {

// One sound instance of every course obstacle, as a scene file: in "Boxes" (the box container)
// a circling, a sweeping, a running, a wandering, a sequenced, a jumping (with SideBoost) and a
// hanging box, with the circle's centre and the sequenced waypoints "0" to "2" beside them;
// the random waypoints "A" to "C" in "Guides", placed like "Boxes"; the rope "Rope" of one
// hinged segment "Segment" holding "Hanging", with its throw zone "Zone".
nlohmann::json obstacleScene();

// A content folder whose one scene is `scene`, with the game's tags and "Death_10".
void writeObstacleContent(const std::filesystem::path& folder, const nlohmann::json& scene);

// A layout check as topple check calls it: the scene's roots and where to say each fault.
using LayoutCheck =
    std::function<void(const std::vector<SceneObject*>& roots, const std::function<void(std::string)>& fault)>;

// What `check` says of `scene`, read through the real content format; format faults come first
// as "format: " and what the content reader found.
std::vector<std::string> layoutFaultsOf(const nlohmann::json& scene, const LayoutCheck& check);

}  // namespace topple::testing_support
