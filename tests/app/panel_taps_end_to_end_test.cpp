// Taps on the real content's full-screen panels, headless, through the touches a player makes:
// a panel keeps its taps from what lies under it.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/temp_folder.h"
#include "support/topple_command.h"

namespace topple {
namespace {

using testing_support::componentFields;
using testing_support::headlessDump;
using testing_support::objectsByPath;
using testing_support::readFile;
using testing_support::runTopple;
using testing_support::TempFolder;
using testing_support::writeFile;

// The skins button of the pre-level screen is at (360, 390). On the skins screen (360, 1050) lies
// between the second row of cards and the home button, over the tap-to-start screen; the first
// card's picture, at (130, 425), lies over the kind button of the pre-level screen.
constexpr const char* openShop = "--tap 5:360:390";

class PanelTapsEndToEndTest : public ::testing::Test {
 protected:
  nlohmann::json run(int frames, const std::string& touches) {
    return objectsByPath(headlessDump(data, "--frames " + std::to_string(frames) + " " + touches, scratch));
  }
  TempFolder data;
  TempFolder scratch;
};

TEST_F(PanelTapsEndToEndTest, TapsOnTheShopReachNeitherTheLevelNorTheKindButtonBelow) {
  const auto shop = run(40, std::string(openShop) + " --tap 15:360:1050 --tap 25:130:425");
  ASSERT_TRUE(shop.at("Canvas/SkinsUI")["activeInHierarchy"]) << "the shop is still open";
  const auto& manager = componentFields(shop.at("GameManager"), "GameManager");
  EXPECT_EQ(manager["GameStarted"], false) << "the level behind the shop did not start";
  EXPECT_EQ(manager["GameEnded"], true);
  EXPECT_TRUE(shop.at("Canvas/TapToStart")["activeSelf"]);
  EXPECT_EQ(componentFields(shop.at("Canvas/BeforeStart"), "BeforeStartLevelScreenController")["character"], 0);
  EXPECT_EQ(shop.count("PrismSign(Clone)"), 1u) << "the kind did not change";
}

// The pre-level screen is clear in the middle, where the shooter shows, yet it is a panel: a tap
// there does not reach the tap-to-start screen under it.
TEST_F(PanelTapsEndToEndTest, ATapOnThePreLevelScreensClearMiddleStartsNothing) {
  const auto waiting = run(20, "--tap 5:360:640");
  EXPECT_TRUE(waiting.at("Canvas/BeforeStart/PreLevel")["activeInHierarchy"]);
  EXPECT_EQ(componentFields(waiting.at("GameManager"), "GameManager")["GameStarted"], false);
}

TEST_F(PanelTapsEndToEndTest, CheckNamesAFullScreenPanelThatLetsTapsThrough) {
  const std::filesystem::path assets = scratch / "assets";
  std::filesystem::copy(std::string(TOPPLE_SOURCE_DIR) + "/assets", assets, std::filesystem::copy_options::recursive);
  std::string scene = readFile(assets / "scenes/stage1.json");
  // The shop's background is the first touch target after its name.
  const auto shop = scene.find("\"name\": \"SkinsUI\"");
  ASSERT_NE(shop, std::string::npos);
  const std::string mark = "\"touchTarget\": true";
  const auto target = scene.find(mark, shop);
  ASSERT_NE(target, std::string::npos);
  scene.replace(target, mark.size(), "\"touchTarget\": false");
  writeFile(assets / "scenes/stage1.json", scene);

  const auto check = runTopple("check --assets " + assets.string(), scratch);
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_THAT(check.out,
              ::testing::HasSubstr("scenes/stage1.json: /: the full-screen panel \"Canvas/SkinsUI\" lets taps "
                                   "through to what lies under it"));
}

}  // namespace
}  // namespace topple
