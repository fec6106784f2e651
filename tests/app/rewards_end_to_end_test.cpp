// The timed rewards of the real content, headless: claim times written into the main file, the
// videos watched through the reward buttons on the simulated network.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/save/date_time.h"
#include "support/temp_folder.h"
#include "support/topple_command.h"

namespace topple {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using testing_support::headlessDump;
using testing_support::objectsByPath;
using testing_support::readFile;
using testing_support::runTopple;
using testing_support::TempFolder;

// The reward buttons sit at (185, 1210) and (535, 1210) on the pre-level screen; a click lands on
// the release, the frame after the press.
constexpr const char* coinButton = "185:1210";
constexpr const char* diamondButton = "535:1210";
constexpr const char* coinLabel = "Canvas/BeforeStart/PreLevel/RewardCoin/Label";
constexpr const char* diamondLabel = "Canvas/BeforeStart/PreLevel/RewardDiamond/Label";

class RewardsEndToEndTest : public ::testing::Test {
 protected:
  // Videos load at once and never fail, so each tap finds one ready.
  RewardsEndToEndTest() {
    setenv("TOPPLE_AD_LOAD_DELAY", "0", 1);
    setenv("TOPPLE_AD_FAILURE_RATE", "0", 1);
  }
  ~RewardsEndToEndTest() override {
    unsetenv("TOPPLE_AD_LOAD_DELAY");
    unsetenv("TOPPLE_AD_FAILURE_RATE");
  }

  // Every run is given its local time, so what the labels show does not depend on how long the
  // runs take in real time; the claims are put that far back from the first run's time.
  void claimedBefore(std::chrono::minutes coinAgo, std::chrono::minutes diamondAgo) {
    run(1, "");
    setClaim("reward_date_coin", coinAgo);
    setClaim("reward_date_diamond", diamondAgo);
  }
  void setClaim(const std::string& key, std::chrono::minutes ago) {
    const std::string when = save::formatDateTime(launch - ago);
    const auto set = runTopple("save set " + (data / "main.kvs").string() + " " + key + " datetime " + when, scratch);
    ASSERT_EQ(set.exitCode, 0) << set.err;
  }
  std::map<std::string, nlohmann::json> run(int frames, const std::string& touches,
                                            std::chrono::seconds later = std::chrono::seconds(0)) {
    return objectsByPath(headlessDump(
        data, "--frames " + std::to_string(frames) + " --now " + save::formatDateTime(launch + later) + " " + touches,
        scratch));
  }
  static std::string text(const std::map<std::string, nlohmann::json>& objects, const std::string& path) {
    return testing_support::dumpedText(objects.at(path));
  }

  const save::DateTime launch = *save::parseDateTime("2026-12-23T12:00:00");
  TempFolder data;
  TempFolder scratch;
};

TEST_F(RewardsEndToEndTest, OneVideoThroughTheCoinButtonPaysFiftyCoinsAndStartsTheWaitAgain) {
  claimedBefore(61min, 241min);
  const auto ready = run(3, "");
  EXPECT_EQ(text(ready, coinLabel), "Get 50 Coin");
  EXPECT_EQ(text(ready, diamondLabel), "Get 2 Diamond");

  // The second tap finds the coin reward waiting; the diamond video after it pays its own.
  const std::string videos =
      std::string("--tap 5:") + coinButton + " --tap 15:" + coinButton + " --tap 25:" + diamondButton;
  const auto paid = run(40, videos);
  EXPECT_EQ(text(paid, coinLabel), "01:59:59");
  EXPECT_EQ(text(paid, diamondLabel), "03:59:59");
  EXPECT_EQ(text(paid, "Canvas/HUD/CoinCounter"), "50");
  EXPECT_EQ(text(paid, "Canvas/BeforeStart/PreLevel/CoinTotal"), "50");
  EXPECT_EQ(text(paid, "Canvas/BeforeStart/PreLevel/DiamondTotal"), "2");
  const auto saves = runTopple("save dump " + (data / "main.kvs").string(), scratch);
  EXPECT_THAT(saves.out, HasSubstr("coin\tint\t50\n"));
  EXPECT_THAT(saves.out, HasSubstr("diamond\tint\t2\n"));

  // The claim was saved at the video's end, some frames into the paying run; an hour later the
  // wait has an hour left, less the second and a half the reopened run plays and more those frames.
  const auto reopened = run(90, "", 1h);
  EXPECT_EQ(text(reopened, coinLabel), "00:59:58") << "the claim time was saved";
  EXPECT_EQ(text(reopened, "Canvas/BeforeStart/PreLevel/CoinTotal"), "50");
}

// Removes `key` from every component of the scene that has it, and every child of object `id`.
void strip(nlohmann::json& objects, const std::string& key, const std::string& id) {
  for (auto& o : objects) {
    if (o.contains("components"))
      for (auto& c : o["components"]) c.erase(key);
    if (o.value("id", "") == id) o["children"] = nlohmann::json::array();
    if (o.contains("children")) strip(o["children"], key, id);
  }
}

TEST_F(RewardsEndToEndTest, CheckNamesARewardButtonThatIsMissingOrHasNoLabel) {
  const std::filesystem::path assets = scratch / "assets";
  std::filesystem::copy(std::string(TOPPLE_SOURCE_DIR) + "/assets", assets, std::filesystem::copy_options::recursive);
  auto scene = nlohmann::json::parse(readFile(assets / "scenes/stage0.json"));
  strip(scene["objects"], "getreward_coin", "reward_diamond");
  testing_support::writeFile(assets / "scenes/stage0.json", scene.dump(2));

  const auto check = runTopple("check --assets " + assets.string(), scratch);
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_THAT(check.out,
              HasSubstr("the pre-level screen needs its reward buttons (getreward_coin, getreward_diamond)"));
  EXPECT_THAT(check.out, HasSubstr("a reward button's label: \"Canvas/BeforeStart/PreLevel/RewardDiamond\" has no "
                                   "child 0"));
}

}  // namespace
}  // namespace topple
