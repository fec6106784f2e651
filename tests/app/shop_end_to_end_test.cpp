// The shop of the real content, headless, through the touches a player makes, and what the next
// start of the game makes of a purchase.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>
#include <string>

#include "support/temp_folder.h"
#include "support/topple_command.h"

namespace topple {
namespace {

using ::testing::HasSubstr;
using testing_support::componentFields;
using testing_support::headlessDump;
using testing_support::objectsByPath;
using testing_support::readFile;
using testing_support::runTopple;
using testing_support::TempFolder;
using testing_support::writeFile;

// On the pre-level screen the skins button is at (360, 390); on the skins screen the prism
// list's second skin (100 coins) has its button at (360, 647), the boost tab is at (615, 200)
// and the speed row's buy button at (530, 512).
constexpr const char* openShop = "--tap 5:360:390";
// The frame comes first in a tap, so this one falls ten frames after the tap that opens the shop.
constexpr const char* buySecondPrismSkin = "--tap 15:360:647";
constexpr const char* boostTab = "--tap 15:615:200";
// Goes after the boost tab's tap at frame 15, because the speed row is bought from that tab's
// panel.
constexpr const char* buySpeed = "--tap 25:530:512";
// The slash at the end lets a test append an entry's name directly. Panel 0 holds the prism skins
// and panel 3, used below, the boosts.
constexpr const char* prismList = "Canvas/SkinsUI/SkinsMenu/0/Scroll/View/List/";
constexpr const char* speedRow = "Canvas/SkinsUI/SkinsMenu/3/Scroll/View/List/Row0/Buy";

// Each call of run is a separate start of the game on the same data folder, so a second call sees
// what the first one saved. GoogleTest builds a new fixture for every test, so no purchase carries
// over from one test to another.
class ShopEndToEndTest : public ::testing::Test {
 protected:
  // A first start writes the first-run saves; then the test gives the player what it needs.
  void firstStart(const std::string& key, int value) {
    run(1, "");
    const auto set =
        runTopple("save set " + (data / "main.kvs").string() + " " + key + " int " + std::to_string(value), scratch);
    // An ASSERT macro returns without a value, so this helper has to stay void.
    ASSERT_EQ(set.exitCode, 0) << set.err;
  }
  nlohmann::json run(int frames, const std::string& touches) {
    return headlessDump(data, "--frames " + std::to_string(frames) + " " + touches, scratch);
  }
  TempFolder data;
  TempFolder scratch;
};

TEST_F(ShopEndToEndTest, ABoughtSkinIsOwnedSelectedAndWornAfterARestart) {
  // The skin costs 100 coins, so 150 - 100 leaves the 50 expected on the counter.
  firstStart("coin", 150);
  const auto shopping = objectsByPath(run(30, std::string(openShop) + " " + buySecondPrismSkin));
  EXPECT_EQ(componentFields(shopping.at("Canvas/SkinsUI/ShopCoins"), "Text")["text"], "50");

  // No touches this time: what this start shows can only come from the files the shopping run
  // saved.
  const auto restarted = objectsByPath(run(10, ""));
  const std::string button = std::string(prismList) + "Entry2/2";
  EXPECT_EQ(restarted.at(button)["tag"], "SELECTED");
  EXPECT_EQ(componentFields(restarted.at(button + "/Caption"), "Text")["text"], "Selected");
  // Asked with count because at() would throw on a path that is absent, and absence is what is
  // expected here.
  EXPECT_EQ(restarted.count(button + "/Coin"), 0u) << "the lock is gone";
  // The first skin gives up its selection to the bought one but stays owned.
  EXPECT_EQ(restarted.at(std::string(prismList) + "Entry1/1")["tag"], "Available");
  for (const char* body : {"PrismSign(Clone)", "PrismBullet(Clone)"}) {
    const auto& worn = componentFields(restarted.at(body), "MeshFilter")["faceMaterials"];
    ASSERT_EQ(worn.size(), 1u) << body;
    EXPECT_EQ(worn[0]["face"], 0);
    // Material names have the form skin id, u, v, so the leading 2 is the bought skin.
    EXPECT_EQ(worn[0]["material"]["name"], "2_2_2");
    EXPECT_EQ(worn[0]["material"]["texture"], "skins/prism_2.png");
  }
}

TEST_F(ShopEndToEndTest, ABoughtSpeedLevelCostsItsDiamondsAndTheNextStartShootsFaster) {
  firstStart("diamond", 10);
  const auto before = objectsByPath(run(1, ""));
  // Taken before the purchase, so that the last check measures the gain of one level and not a
  // fixed speed.
  const double firstRunSpeed = componentFields(before.at("GameManager"), "Fire")["speed"].get<double>();
  // The taps fall on frames 5, 15 and 25, and 35 frames leave ten for the purchase to show.
  const auto shopping = objectsByPath(run(35, std::string(openShop) + " " + boostTab + " " + buySpeed));
  // The caption has a dash right after the purchase and none after a restart. Both spellings are
  // compared exactly.
  EXPECT_EQ(componentFields(shopping.at(speedRow + std::string("/Caption")), "Text")["text"], "20 - 4X");
  EXPECT_EQ(componentFields(shopping.at("Canvas/SkinsUI/ShopDiamonds"), "Text")["text"], "0");

  const auto restarted = objectsByPath(run(10, ""));
  EXPECT_EQ(componentFields(restarted.at(speedRow + std::string("/Caption")), "Text")["text"], "20 4X");
  // The tolerance absorbs floating-point rounding in the sum.
  EXPECT_NEAR(componentFields(restarted.at("GameManager"), "Fire")["speed"].get<double>(), firstRunSpeed + 0.1, 1e-5);
  EXPECT_EQ(componentFields(restarted.at("GameManager"), "GameManager")["main_diamond"], 0);
}

TEST_F(ShopEndToEndTest, TheKindButtonSwitchesKindsAndTheNextStartBuildsTheSavedOneInItsSkin) {
  // The kind button is at (130, 390) on the pre-level screen; a click lands on the release.
  const auto switched = objectsByPath(run(30, "--tap 5:130:390 --tap 15:130:390"));
  EXPECT_EQ(switched.count("CubeSign(Clone)"), 1u) << "prism, circle, cube";
  const auto saves = runTopple("save dump " + (data / "main.kvs").string(), scratch);
  // Two switches lead from prism past circle to cube, and the file holds 2 before the game is
  // started again.
  EXPECT_THAT(saves.out, HasSubstr("current_object\tint\t2"));

  const auto restarted = objectsByPath(run(10, ""));
  ASSERT_EQ(restarted.count("CubeSign(Clone)"), 1u) << "the saved kind is built";
  const auto& worn = componentFields(restarted.at("CubeSign(Clone)"), "MeshFilter")["faceMaterials"];
  ASSERT_EQ(worn.size(), 1u);
  EXPECT_EQ(worn[0]["face"], 2);
  EXPECT_EQ(worn[0]["material"]["name"], "1_1_1") << "the cube's last selected skin";
}

// The object of a scene file at a path of names.
nlohmann::json& objectAt(nlohmann::json& scene, const std::string& path) {
  // A pointer, because it moves down one level per name. The result refers into the scene itself,
  // so edits through it change what is written back.
  nlohmann::json* list = &scene["objects"];
  nlohmann::json* found = nullptr;
  std::string::size_type start = 0;
  // For "Canvas/Shop", 11 characters long, the first pass takes "Canvas" and sets start to 7. The
  // second finds no slash, takes "Shop" up to 11 and sets start to 12, which ends the loop.
  while (start <= path.size()) {
    const auto slash = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, slash - start);
    found = nullptr;
    // With no break, the last of several siblings of the same name wins.
    for (auto& o : *list)
      if (o["name"] == name) found = &o;
    if (found == nullptr) throw std::runtime_error("no object " + path);
    start = slash + 1;
    // Steps down only when another name follows, since indexing a missing key would add a null
    // "children" to the object.
    if (start <= path.size()) list = &(*found)["children"];
  }
  return *found;
}

TEST_F(ShopEndToEndTest, CheckNamesWhatTheShopCannotWorkWith) {
  const std::filesystem::path assets = scratch / "assets";
  std::filesystem::copy(std::string(TOPPLE_SOURCE_DIR) + "/assets", assets, std::filesystem::copy_options::recursive);
  auto scene = nlohmann::json::parse(readFile(assets / "scenes/stage0.json"));
  // Has to be a reference: a copy would take the edits and leave the scene as it was.
  auto& materials = objectAt(scene, "Canvas/Shop")["components"][0];
  materials["material_prism"][1]["name"] = "2_two_2";
  // Index 5 is the sixth material, the one for skin "6".
  materials["material_cube"].erase(5);
  auto& videoLock = objectAt(scene, "Canvas/SkinsUI/SkinsMenu/1/Scroll/View/List/Entry3/3")["children"];
  // Takes the lock from four children to three, which fits neither a coin price nor a video lock.
  videoLock.erase(3);
  // A price below 0 would pay the player for the skin.
  auto& price = objectAt(scene, "Canvas/SkinsUI/SkinsMenu/0/Scroll/View/List/Entry2/2/Caption")["components"];
  for (auto& component : price)
    if (component["type"] == "Text") component["text"] = "-100";
  writeFile(assets / "scenes/stage0.json", scene.dump(2));

  // A single check has to report all four faults, so it may not stop at the first.
  const auto check = runTopple("check --assets " + assets.string(), scratch);
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_THAT(check.out, HasSubstr("the shop's material_prism material \"2_two_2\" must be named <skin id>_<u>_<v>"));
  EXPECT_THAT(check.out, HasSubstr("the shop's material_cube has no material for skin \"6\""));
  EXPECT_THAT(check.out, HasSubstr("the locked skin button \"Canvas/SkinsUI/SkinsMenu/1/Scroll/View/List/Entry3/3\" "
                                   "needs 2 children (a coin price) or 4 (a video lock), has 3"));
  EXPECT_THAT(check.out, HasSubstr("the locked skin button \"Canvas/SkinsUI/SkinsMenu/0/Scroll/View/List/Entry2/2\" "
                                   "needs a label of its price, a whole number from 0, as child 0"));
}

}  // namespace
}  // namespace topple
