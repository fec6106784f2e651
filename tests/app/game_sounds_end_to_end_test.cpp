// The game's sounds and its two switches, end to end with the real content: what --audio-out
// holds, what settings.kvs keeps across a restart, and that sound never moves the game.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/settings.h"
#include "support/temp_folder.h"
#include "support/topple_command.h"

namespace topple {
namespace {

using testing_support::componentFields;
using testing_support::headlessDump;
using testing_support::objectsByPath;
using testing_support::readFile;
using testing_support::TempFolder;

// The go button, then a shot at the middle box of level 0 (as in the play tests); the switches
// sit either side of the level label.
constexpr const char* startTap = "--tap 5:210:1075";
constexpr int shotFrame = 20;
constexpr const char* shotTap = "--tap 20:360:316";
constexpr const char* soundSwitchTap = "--tap 10:65:142";
constexpr const char* musicSwitchTap = "--tap 14:655:142";
constexpr const char* soundSwitch = "Canvas/BeforeStart/PreLevel/SoundSwitch";
constexpr const char* musicSwitch = "Canvas/BeforeStart/PreLevel/MusicSwitch";

constexpr int mixRate = 48000;
constexpr std::size_t wavHeader = 44;

// The recording's interleaved stereo samples.
std::vector<std::int16_t> samplesOf(const std::string& wav) {
  std::vector<std::int16_t> samples((wav.size() - wavHeader) / 2);
  std::memcpy(samples.data(), wav.data() + wavHeader, samples.size() * 2);
  return samples;
}

bool silent(const std::vector<std::int16_t>& samples) {
  return std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; });
}

bool switchIsOn(const nlohmann::json& dump, const char* path) {
  return componentFields(objectsByPath(dump).at(path), "Toggle")["isOn"].get<bool>();
}

class GameSoundsTest : public ::testing::Test {
 protected:
  // A run on its own fresh data folder holding these settings; its recording.
  std::vector<std::int16_t> recorded(const Settings& settings, const std::string& arguments) {
    const TempFolder data;
    EXPECT_TRUE(saveSettings(data.path(), settings));
    const auto wav = scratch / "run.wav";
    headlessDump(data, arguments + " --audio-out " + wav.string(), scratch);
    return samplesOf(readFile(wav));
  }

  TempFolder scratch;
};

TEST_F(GameSoundsTest, AShotSoundsWithinFiftyMillisecondsOfGameTimeOfTheFrameThatFiredIt) {
  // Without music the two runs sound alike (the go button's click) until the shot.
  const Settings effectsOnly{.sound = true, .music = false};
  const std::string frames = "--frames 40 " + std::string(startTap);
  const std::vector<std::int16_t> quiet = recorded(effectsOnly, frames);
  const std::vector<std::int16_t> shot = recorded(effectsOnly, frames + " " + shotTap);
  ASSERT_EQ(quiet.size(), shot.size());
  ASSERT_FALSE(silent(quiet)) << "the go button clicks";

  const auto firstDifference = std::mismatch(quiet.begin(), quiet.end(), shot.begin()).first - quiet.begin();
  ASSERT_LT(firstDifference, static_cast<std::ptrdiff_t>(quiet.size())) << "the shot is heard";
  const double heardAt = static_cast<double>(firstDifference / 2) / mixRate;
  // Frames count from 1: frame N's sound is the block from (N - 1) / 60 s.
  const double firedAt = (shotFrame - 1) / 60.0;
  EXPECT_GE(heardAt, firedAt);
  EXPECT_LT(heardAt - firedAt, 0.050);
}

TEST_F(GameSoundsTest, TheSwitchesAreSavedAtOnceAndARestartHonoursThemInSilence) {
  const TempFolder data;
  const auto first = headlessDump(data, "--frames 30 " + std::string(soundSwitchTap) + " " + musicSwitchTap, scratch);
  EXPECT_FALSE(switchIsOn(first, soundSwitch));
  EXPECT_FALSE(switchIsOn(first, musicSwitch));
  EXPECT_EQ(loadSettings(data.path()), (Settings{.sound = false, .music = false, .quality = 1}));

  // Music from the start, clicks, a shot and a crate struck: all of it off.
  const auto wav = scratch / "restarted.wav";
  const auto restarted = headlessDump(
      data, "--frames 90 " + std::string(startTap) + " " + shotTap + " --audio-out " + wav.string(), scratch);
  EXPECT_FALSE(switchIsOn(restarted, soundSwitch));
  EXPECT_FALSE(switchIsOn(restarted, musicSwitch));
  const std::vector<std::int16_t> samples = samplesOf(readFile(wav));
  EXPECT_EQ(samples.size(), 90u * 800u * 2u);
  EXPECT_TRUE(silent(samples));

  // Turned on again, the sound comes back and is kept.
  headlessDump(data, "--frames 20 " + std::string(soundSwitchTap), scratch);
  EXPECT_EQ(loadSettings(data.path()), (Settings{.sound = true, .music = false, .quality = 1}));
}

TEST_F(GameSoundsTest, EachSwitchSilencesItsOwnPart) {
  struct Case {
    const char* name;
    Settings settings;
    bool musicHeard, effectsHeard;
  };
  const Case cases[] = {
      {"both on", {.sound = true, .music = true}, true, true},
      {"music only", {.sound = false, .music = true}, true, false},
      {"effects only", {.sound = true, .music = false}, false, true},
  };
  // Frames 0 to 4 sound only the music; the go button's click and the shot come later.
  constexpr std::size_t beforeTheClick = 4 * 800 * 2;
  const std::vector<std::int16_t> musicAlone = recorded({.sound = false, .music = true}, "--frames 40");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::int16_t> samples =
        recorded(c.settings, "--frames 40 " + std::string(startTap) + " " + shotTap);
    const std::vector<std::int16_t> opening(samples.begin(), samples.begin() + beforeTheClick);
    EXPECT_EQ(!silent(opening), c.musicHeard);
    if (c.musicHeard) {
      EXPECT_EQ(samples != musicAlone, c.effectsHeard) << "the click and the shot over the music";
    } else {
      EXPECT_EQ(!silent(samples), c.effectsHeard);
    }
  }
}

// A sound the game names but the folder lacks plays nothing and says so once: played by itself
// through three levels and an interstitial, the game names only sounds it has.
TEST_F(GameSoundsTest, EverySoundOfThreeLevelsOfPlayIsInTheSoundsFolder) {
  const TempFolder data;
  const auto wav = scratch / "played.wav";
  const auto played = testing_support::runTopple("run --headless --autoplay --no-videos --frames 1800 --data-dir " +
                                                     data.path().string() + " --audio-out " + wav.string(),
                                                 scratch);
  EXPECT_EQ(played.exitCode, 0);
  EXPECT_EQ(played.err, "");
  EXPECT_THAT(played.out, ::testing::HasSubstr("level stage=0 level=2"));
  EXPECT_FALSE(silent(samplesOf(readFile(wav))));
}

// The dump holds the whole scene as the run left it: the switches' state is the only thing sound
// changes, and the game without any sound files plays the same.
TEST_F(GameSoundsTest, TheGameIsTheSameWithSoundOnOffOrAbsent) {
  const std::string play = "--frames 150 " + std::string(startTap) + " " + shotTap + " --tap 60:300:330";
  auto dumpWith = [&](const Settings& settings, const std::string& more) {
    const TempFolder data;
    EXPECT_TRUE(saveSettings(data.path(), settings));
    nlohmann::json dump = headlessDump(data, play + more, scratch);
    for (auto& object : dump["objects"])
      if (object["path"] == soundSwitch || object["path"] == musicSwitch)
        for (auto& component : object["components"])
          if (component["type"] == "Toggle") component["fields"].erase("isOn");
    return dump;
  };
  const nlohmann::json on = dumpWith({.sound = true, .music = true}, "");
  EXPECT_EQ(dumpWith({.sound = false, .music = false}, ""), on);

  const std::filesystem::path assets = scratch / "assets";
  std::filesystem::copy(std::string(TOPPLE_SOURCE_DIR) + "/assets", assets, std::filesystem::copy_options::recursive);
  std::filesystem::remove_all(assets / "sounds");
  EXPECT_EQ(dumpWith({.sound = true, .music = true}, " --assets " + assets.string()), on);
}

}  // namespace
}  // namespace topple
