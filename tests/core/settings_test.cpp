/*
 * Checks that settings survive a save and a load, and that whatever is in the file yields playable
 * values. The tests set up settings.kvs directly through KvsFile or as plain text, then call
 * loadSettings or saveSettings on the folder. The booleans are stored as ints, which is why
 * out-of-range numbers can occur at all.
 */
#include "core/settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/save/kvs_file.h"
#include "support/temp_folder.h"

namespace topple {
namespace {

using ::testing::ElementsAre;
using testing_support::TempFolder;

TEST(SettingsTest, FirstRunReadsTheDefaultsAndCreatesNoFile) {
  TempFolder folder;
  EXPECT_EQ(loadSettings(folder.path()), (Settings{.sound = true, .music = true, .quality = 1}));
  EXPECT_FALSE(std::filesystem::exists(folder / "settings.kvs"));
}

TEST(SettingsTest, SavedSettingsReadBackAsIntsAndOtherKeysStay) {
  TempFolder folder;
  auto file = save::KvsFile::open(folder / "settings.kvs");
  // A key that does not belong to the settings but shares their file; a save must leave it in
  // place.
  file->saveInt("volume", 7);
  ASSERT_TRUE(file->sync());

  const Settings chosen{.sound = false, .music = true, .quality = 0};
  ASSERT_TRUE(saveSettings(folder.path(), chosen));

  EXPECT_EQ(loadSettings(folder.path()), chosen);
  auto onDisk = save::KvsFile::open(folder / "settings.kvs");
  EXPECT_THAT(onDisk->keys(), ElementsAre("volume", "sound", "music", "quality"));
  EXPECT_EQ(onDisk->loadInt("sound"), 0);
  EXPECT_EQ(onDisk->loadInt("music"), 1);
  EXPECT_EQ(onDisk->loadInt("volume"), 7);
}

// A hand-edited or damaged value reads as the nearest value the game has; a missing key or one of
// another type reads as its default.
TEST(SettingsTest, DamagedValuesReadAsTheNearestPlayableOne) {
  struct Case {
    const char* name;
    save::Value sound, music, quality;
    Settings expected;
  };
  // Values are clamped to the ends: sound -4 becomes 0 and so false, music 9 becomes 1 and so
  // true, quality 7 becomes 1 and -3 becomes 0.
  const Case cases[] = {
      {"in range", 0, 1, 0, {false, true, 0}},
      {"beyond the ends", -4, 9, 7, {false, true, 1}},
      {"far below", std::int32_t{-2147483647 - 1}, 2, -3, {false, true, 0}},
      {"another type",
       std::vector<std::int32_t>{0},
       std::vector<float>{0.0f},
       std::vector<std::int32_t>{0},
       {true, true, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    auto file = save::KvsFile::open(folder / "settings.kvs");
    file->saveValue("sound", c.sound);
    file->saveValue("music", c.music);
    file->saveValue("quality", c.quality);
    ASSERT_TRUE(file->sync());
    EXPECT_EQ(loadSettings(folder.path()), c.expected);
  }
}

TEST(SettingsTest, AnUnusableFileIsSetAsideAndReadsAsTheDefaults) {
  TempFolder folder;
  // The text breaks off inside the entries list, so it cannot be read as a save, yet the following
  // saveSettings must succeed.
  testing_support::writeFile(folder / "settings.kvs", "{\"format\": \"topple-save\", \"version\": 1, \"entries\": [");
  EXPECT_EQ(loadSettings(folder.path()), Settings{});
  ASSERT_TRUE(saveSettings(folder.path(), Settings{.sound = false}));
  EXPECT_FALSE(loadSettings(folder.path()).sound);
}

}  // namespace
}  // namespace topple
