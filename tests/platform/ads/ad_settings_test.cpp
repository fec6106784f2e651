/*
 * Checks how ad settings are read from a JSON file, from bytes in memory and from environment
 * variables that override the file, and what is reported when one of them is unusable. Sound input
 * is compared field by field; bad input must throw an AdSettingsError, whose fault list is
 * compared text by text. The environment belongs to the whole process, so the fixture unsets the
 * variables before and after each test.
 */
#include "platform/ads/ad_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/ads/ad_settings_error.h"
#include "support/temp_folder.h"

namespace topple::ads {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;
using testing_support::TempFolder;
using testing_support::writeFile;

// The variables the fixture clears. One that a test sets but this list lacks would leak into the
// tests that follow.
const char* const variables[] = {
    "TOPPLE_AD_APP_ID",       "TOPPLE_AD_INTERSTITIAL_ID", "TOPPLE_AD_VIDEO_ID",           "TOPPLE_AD_LOAD_DELAY",
    "TOPPLE_AD_FAILURE_RATE", "TOPPLE_AD_SHOW_SECONDS",    "TOPPLE_AD_SCREEN_SHOW_SECONDS"};

// The values differ from each other, so a mixed-up field shows, and showSeconds 0 also proves that
// the lower bound is accepted. 2.5 and 0.25 are exact in binary, which is why plain equality works
// on them.
const char* const soundFile = R"({
  "appId": "app", "interstitialId": "inter", "videoId": "video",
  "simulation": {"loadDelaySeconds": 2.5, "failureRate": 0.25, "showSeconds": 0, "screenShowSeconds": 4, "seed": 42}
})";

class AdSettingsTest : public ::testing::Test {
 protected:
  // Also before the test, because the shell that starts the tests may have set some of them, and
  // they would override the file.
  void SetUp() override { unsetAll(); }
  void TearDown() override { unsetAll(); }
  static void unsetAll() {
    for (const char* v : variables) unsetenv(v);
  }
  std::filesystem::path file(const std::string& text) {
    writeFile(folder / "ads.json", text);
    return folder / "ads.json";
  }
  // Loading must fail here. If nothing is thrown, the test is marked failed and the empty list
  // makes the caller's matcher fail as well.
  std::vector<std::string> faultsOf(const std::filesystem::path& path) {
    try {
      loadAdSettings(path);
    } catch (const AdSettingsError& e) {
      return e.faults();
    }
    ADD_FAILURE() << "no AdSettingsError";
    return {};
  }

  TempFolder folder;
};

TEST_F(AdSettingsTest, TheFileSetsEveryIdAndSimulationSetting) {
  const AdSettings s = loadAdSettings(file(soundFile));
  EXPECT_EQ(s.ids.appId, "app");
  EXPECT_EQ(s.ids.interstitialId, "inter");
  EXPECT_EQ(s.ids.videoId, "video");
  EXPECT_EQ(s.simulation.loadDelaySeconds, 2.5);
  EXPECT_EQ(s.simulation.failureRate, 0.25);
  EXPECT_EQ(s.simulation.showSeconds, 0.0);
  EXPECT_EQ(s.simulation.screenShowSeconds, 4.0);
  EXPECT_EQ(s.simulation.seed, 42u);
}

TEST_F(AdSettingsTest, TheShippedSettingsAreSound) {
  // Reads the real file in the source tree, so an edit to those settings can fail this test.
  const AdSettings s = loadAdSettings(std::filesystem::path(TOPPLE_SOURCE_DIR) / "assets/ads.json");
  EXPECT_FALSE(s.ids.interstitialId.empty());
  EXPECT_EQ(s.simulation.showSeconds, 0.0) << "headless runs show adverts for no time";
  EXPECT_GT(s.simulation.screenShowSeconds, 0.0) << "a window shows them long enough to be seen";
}

TEST_F(AdSettingsTest, TheEnvironmentOverridesTheFile) {
  setenv("TOPPLE_AD_APP_ID", "env-app", 1);
  setenv("TOPPLE_AD_INTERSTITIAL_ID", "env-inter", 1);
  setenv("TOPPLE_AD_VIDEO_ID", "env-video", 1);
  setenv("TOPPLE_AD_LOAD_DELAY", "0.5", 1);
  setenv("TOPPLE_AD_FAILURE_RATE", "1", 1);
  setenv("TOPPLE_AD_SHOW_SECONDS", "3600", 1);
  setenv("TOPPLE_AD_SCREEN_SHOW_SECONDS", "1.5", 1);
  const AdSettings s = loadAdSettings(file(soundFile));
  EXPECT_EQ(s.ids.appId, "env-app");
  EXPECT_EQ(s.ids.interstitialId, "env-inter");
  EXPECT_EQ(s.ids.videoId, "env-video");
  EXPECT_EQ(s.simulation.loadDelaySeconds, 0.5);
  EXPECT_EQ(s.simulation.failureRate, 1.0);
  EXPECT_EQ(s.simulation.showSeconds, 3600.0) << "the bound itself is taken";
  EXPECT_EQ(s.simulation.screenShowSeconds, 1.5);
  // No variable in the list sets the seed, so the file's value must come through beside the seven
  // overrides.
  EXPECT_EQ(s.simulation.seed, 42u);
}

TEST_F(AdSettingsTest, AFileThatCannotBeUsedIsNamedWithWhatIsWrong) {
  const std::string f = (folder / "ads.json").string();
  EXPECT_THAT(faultsOf(folder / "missing.json"),
              ElementsAre((folder / "missing.json").string() + ": cannot be read: no such file"));
  EXPECT_THAT(faultsOf(folder.path()),
              ElementsAre(folder.path().string() + ": cannot be read: not a regular file (a folder)"));
  EXPECT_THAT(faultsOf(file(R"({"appId": 1e999})")), ElementsAre(f + ": broken JSON: number overflow parsing '1e999'"));
  // Five thousand nested arrays are well-formed JSON, so only the depth limit of 100 can reject
  // them.
  EXPECT_THAT(faultsOf(file(std::string(5000, '[') + std::string(5000, ']'))),
              ElementsAre(f + ": broken JSON: nested deeper than 100 levels"));
  // The text is cut off after the colon; only the start of the fault is compared, the detail after
  // it is left open.
  EXPECT_THAT(faultsOf(file("{\"appId\": ")), ElementsAre(::testing::StartsWith(f + ": broken JSON: ")));
  EXPECT_THAT(faultsOf(file("[]")), ElementsAre(f + ": /: expected an object of settings"));
  EXPECT_THAT(faultsOf(file(R"({"appId": "a", "interstitialId": "i", "videoId": "v", "simulation": 3})")),
              ElementsAre(f + ": /simulation: expected an object of settings, got 3"));
}

TEST_F(AdSettingsTest, BytesInMemoryReadAsTheFileAndFaultsNameTheSource) {
  const AdSettings fromFile = loadAdSettings(file(soundFile));
  const AdSettings fromBytes = adSettingsFromBytes(soundFile, "settings sent");
  EXPECT_EQ(fromBytes.ids.videoId, fromFile.ids.videoId);
  EXPECT_EQ(fromBytes.simulation.screenShowSeconds, fromFile.simulation.screenShowSeconds);
  EXPECT_EQ(fromBytes.simulation.seed, fromFile.simulation.seed);

  auto faultsOfBytes = [](std::string_view bytes) {
    try {
      adSettingsFromBytes(bytes, "settings sent");
    } catch (const AdSettingsError& e) {
      return e.faults();
    }
    ADD_FAILURE() << "no AdSettingsError";
    return std::vector<std::string>{};
  };
  EXPECT_THAT(faultsOfBytes("[]"), ElementsAre("settings sent: /: expected an object of settings"));
  EXPECT_THAT(faultsOfBytes("{\"appId\": "), ElementsAre(::testing::StartsWith("settings sent: broken JSON: ")));
  // Contains rather than an exact list, since the empty simulation object may bring faults of its
  // own.
  EXPECT_THAT(faultsOfBytes(R"({"appId": "a", "interstitialId": "i", "simulation": {}})"),
              ::testing::Contains("settings sent: /videoId: missing"));
}

TEST_F(AdSettingsTest, EveryBadSettingOfTheFileIsReportedAtItsPointer) {
  const std::string f = (folder / "ads.json").string();
  // Every setting here is wrong in some way: absent, empty, of the wrong type, unknown or out of
  // range. All ten faults must come from one load, so reading has to go on after the first. 1e308
  // is a finite double, so it is the 3600 limit that turns it away.
  const auto faults = faultsOf(file(R"({
    "appId": "", "interstitialId": 7, "colour": "red",
    "simulation": {"loadDelaySeconds": -1, "failureRate": 1.5, "showSeconds": "long", "seed": -3, "speed": 1,
                   "screenShowSeconds": 1e308}
  })"));
  // Any order is accepted, but a missing or an extra fault fails.
  EXPECT_THAT(faults,
              UnorderedElementsAreArray({
                  f + ": /colour: is not a setting",
                  f + ": /appId: expected a text that is not empty, got \"\"",
                  f + ": /interstitialId: expected a text that is not empty, got 7",
                  f + ": /videoId: missing",
                  f + ": /simulation/speed: is not a setting",
                  f + ": /simulation/loadDelaySeconds: expected a number of seconds from 0 to 3600, got -1",
                  f + ": /simulation/failureRate: expected a number from 0 to 1, got 1.5",
                  f + ": /simulation/showSeconds: expected a number of seconds from 0 to 3600, got \"long\"",
                  f + ": /simulation/screenShowSeconds: expected a number of seconds from 0 to 3600, got 1e+308",
                  f + ": /simulation/seed: expected a whole number, 0 or more, got -3",
              }));
}

TEST_F(AdSettingsTest, EveryBadVariableIsNamedWithItsValue) {
  struct Case {
    const char* variable;
    const char* value;
    const char* fault;
  };
  // Some of these texts would pass a lenient number parser: "2s" starts with a number, while
  // strtod reads "inf" and "nan" as floating-point values. 3600.5 and 1.01 lie just past their
  // upper bounds.
  const Case cases[] = {
      {"TOPPLE_AD_VIDEO_ID", "", "TOPPLE_AD_VIDEO_ID: is set but empty; unset it to use the file's id"},
      {"TOPPLE_AD_LOAD_DELAY", "soon",
       "TOPPLE_AD_LOAD_DELAY: expected a number of seconds from 0 to 3600, got \"soon\""},
      {"TOPPLE_AD_LOAD_DELAY", "2s", "TOPPLE_AD_LOAD_DELAY: expected a number of seconds from 0 to 3600, got \"2s\""},
      {"TOPPLE_AD_SHOW_SECONDS", "-1",
       "TOPPLE_AD_SHOW_SECONDS: expected a number of seconds from 0 to 3600, got \"-1\""},
      {"TOPPLE_AD_SHOW_SECONDS", "inf",
       "TOPPLE_AD_SHOW_SECONDS: expected a number of seconds from 0 to 3600, got \"inf\""},
      {"TOPPLE_AD_SCREEN_SHOW_SECONDS", "-2",
       "TOPPLE_AD_SCREEN_SHOW_SECONDS: expected a number of seconds from 0 to 3600, got \"-2\""},
      {"TOPPLE_AD_LOAD_DELAY", "3600.5",
       "TOPPLE_AD_LOAD_DELAY: expected a number of seconds from 0 to 3600, got \"3600.5\""},
      {"TOPPLE_AD_FAILURE_RATE", "1.01", "TOPPLE_AD_FAILURE_RATE: expected a number from 0 to 1, got \"1.01\""},
      {"TOPPLE_AD_FAILURE_RATE", "nan", "TOPPLE_AD_FAILURE_RATE: expected a number from 0 to 1, got \"nan\""},
  };
  // The file is sound and written once, so the single fault in each round comes from the variable.
  const auto path = file(soundFile);
  for (const Case& c : cases) {
    setenv(c.variable, c.value, 1);
    EXPECT_THAT(faultsOf(path), ElementsAre(c.fault)) << c.variable << "=" << c.value;
    // Must go before the next round, or its fault would be added to the next one's list.
    unsetenv(c.variable);
  }
  setenv("TOPPLE_AD_LOAD_DELAY", "x", 1);
  setenv("TOPPLE_AD_FAILURE_RATE", "y", 1);
  EXPECT_EQ(faultsOf(path).size(), 2u) << "all bad variables at once";
}

}  // namespace
}  // namespace topple::ads
