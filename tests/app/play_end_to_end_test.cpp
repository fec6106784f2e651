// Playing the real content headless, through the same touches a player makes.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "support/temp_folder.h"
#include "support/topple_command.h"

namespace topple {
namespace {

using testing_support::headlessDump;
using testing_support::objectsByPath;
using testing_support::TempFolder;

// The game opens on the pre-level screen, whose go button is at (210, 1075). Shots leave the muzzle
// parallel to the touch's ray; (360, 316) sends one from the muzzle at the middle box of level 0.
constexpr const char* startTap = "--tap 5:210:1075";
constexpr const char* boxTap = "--tap 20:360:316";

class PlayEndToEndTest : public ::testing::Test {
 protected:
  nlohmann::json play(int frames, const std::string& touches) {
    return headlessDump(data, "--frames " + std::to_string(frames) + " " + touches, scratch);
  }

  TempFolder data;
  TempFolder scratch;
};

TEST_F(PlayEndToEndTest, GoStartsTheLevelAndATapOnABoxFiresABulletAlongTheCourse) {
  const auto waiting = play(19, startTap);
  for (const auto& o : waiting["objects"])
    EXPECT_FALSE(o["tag"] == "ShooterBullet" && o["name"] == "PrismBullet(Clone)(Clone)")
        << "no shot before the box is tapped";

  const auto dump = play(30, std::string(startTap) + " " + boxTap);
  const auto byPath = objectsByPath(dump);
  EXPECT_FALSE(byPath.at("Canvas/BeforeStart/PreLevel")["activeInHierarchy"]);
  EXPECT_EQ(byPath.at("PrismBullet(Clone)")["position"], (nlohmann::json{100, 100, 100}))
      << "the template stays parked";

  const double muzzleZ = byPath.at("Muzzle")["position"][2].get<double>();
  int towardTheBox = 0;
  for (const auto& o : dump["objects"]) {
    if (o["tag"] != "ShooterBullet" || o["name"] != "PrismBullet(Clone)(Clone)") continue;
    const auto& p = o["position"];
    EXPECT_NEAR(p[1].get<double>(), 1.2, 1e-4) << "bullets fly level";
    if (p[2].get<double>() > muzzleZ + 3.0 && std::abs(p[0].get<double>() - 5.0) < 0.5) ++towardTheBox;
  }
  EXPECT_EQ(towardTheBox, 1) << "one bullet flew along +z toward the tapped box";
}

TEST_F(PlayEndToEndTest, TheCameraAdvancesTwoUnitsASecondOnceThePlayerHasStarted) {
  const auto waiting = objectsByPath(play(120, ""));
  EXPECT_EQ(waiting.at("Main Camera")["position"][2], 8.0) << "on the pre-level screen it waits";

  // The click lands when the finger lifts, in frame 6; 120 frames later two seconds have passed.
  const auto playing = objectsByPath(play(126, startTap));
  EXPECT_NEAR(playing.at("Main Camera")["position"][2].get<double>(), 12.0, 0.05);
  EXPECT_NEAR(playing.at("PrismSign(Clone)")["position"][2].get<double>(), 18.0, 0.05)
      << "the shooter body keeps its lead over the camera";
}

}  // namespace
}  // namespace topple
