// The aim markers are the bullet template shrunk to 0.3 of its half-unit size: only a colour
// the course does not wear keeps them in sight.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/render/image_file.h"

namespace topple {
namespace {

const std::filesystem::path assets = TOPPLE_SOURCE_DIR "/assets";

// A file that is missing or not valid JSON makes the parse throw, so the test fails instead of
// comparing nothing.
nlohmann::json readJson(const std::filesystem::path& file) { return nlohmann::json::parse(std::ifstream(file)); }

glm::vec3 rgbOf(const nlohmann::json& color) { return {color[0], color[1], color[2]}; }

// The colour most of a crate's face wears (its badge and number take the rest).
glm::vec3 mainColourOf(const std::filesystem::path& texture) {
  const render::TextureData image = render::readImageFile(texture);
  // Each channel is cut to 32 steps of 8 levels, so slight shading falls into one bucket: 200 and
  // 207 both count as 25.
  std::map<std::array<int, 3>, int> counts;
  // Four bytes a pixel, the fourth left out of the count.
  for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4)
    ++counts[{image.pixels[i] / 8, image.pixels[i + 1] / 8, image.pixels[i + 2] / 8}];
  auto most = counts.begin();
  // On a tie the first bucket in the map's order stays, so the result doesn't depend on the order
  // of the pixels.
  for (auto it = counts.begin(); it != counts.end(); ++it)
    if (it->second > most->second) most = it;
  // Back to the 0 to 1 range from the bucket's lower edge: 25 becomes 200 / 255, about 0.78.
  return glm::vec3(most->first[0], most->first[1], most->first[2]) * 8.0f / 255.0f;
}

// What the markers are seen against: every stage's floor and trim, and every crate.
std::map<std::string, glm::vec3> courseColours() {
  std::map<std::string, glm::vec3> colours;
  for (const auto& entry : std::filesystem::directory_iterator(assets / "scenes")) {
    const std::string stage = entry.path().stem().string();
    const nlohmann::json scene = readJson(entry.path());
    // A stack of pointers into `scene` walks the nested objects without recursion, so `scene` must
    // outlive it.
    std::vector<const nlohmann::json*> open;
    for (const nlohmann::json& o : scene["objects"]) open.push_back(&o);
    while (!open.empty()) {
      const nlohmann::json& o = *open.back();
      open.pop_back();
      if (o.contains("children"))
        for (const nlohmann::json& child : o["children"]) open.push_back(&child);
      // Objects of the same name in one stage share an entry, and the last one visited sets its
      // colour.
      const std::string name = o.value("name", "");
      if (name != "Floor" && !name.starts_with("Edge") && name != "End") continue;
      for (const nlohmann::json& component : o["components"])
        if (component["type"] == "MeshRenderer" && component.contains("color"))
          colours[stage + " " + name] = rgbOf(component["color"]);
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator(assets / "textures"))
    if (entry.path().filename().string().starts_with("crate_"))
      colours[entry.path().stem().string()] = mainColourOf(entry.path());
  return colours;
}

TEST(AimMarkerColourTest, TheBulletTemplatesColourStandsApartFromEveryFloorAndCrate) {
  const nlohmann::json bullet = readJson(assets / "resources/Prefabs/ShooterPrefabs/Base/Bullet.json");
  glm::vec3 marker{0.0f};
  for (const nlohmann::json& component : bullet["object"]["components"])
    if (component["type"] == "MeshRenderer") marker = rgbOf(component["color"]);
  const std::map<std::string, glm::vec3> course = courseColours();
  // Guards the loop below, which would pass with nothing to compare if assets were moved or
  // renamed.
  ASSERT_GE(course.size(), 10u) << "floors of the three stages and the crates";
  // Straight-line distance in RGB, at most about 1.73. Red (1, 0, 0) against (0.6, 0.2, 0) is
  // 0.447 and would just fail.
  for (const auto& [what, colour] : course) EXPECT_GE(glm::distance(marker, colour), 0.45f) << what;
}

}  // namespace
}  // namespace topple
