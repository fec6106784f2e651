/*
 * Checks that a stage's audio takes its switches and the phone's vibration from the saved
 * settings, and that flipping a switch saves the new choice. Each test calls open with the
 * settings to start from, then reads the switches, the vibration flag or the settings file.
 */
#include "flow/game_audio.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/settings.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/input/vibration.h"
#include "platform/ui/toggle.h"
#include "support/temp_folder.h"

namespace topple {
namespace {

using testing_support::TempFolder;

// A stage's audio with its two switches (on, as the scene writes them), created once the saved
// settings are in the data folder.
class GameAudioTest : public ::testing::Test {
 protected:
  // Returns void because a failed ASSERT_TRUE leaves the function with a plain return.
  void open(const Settings& saved) {
    ASSERT_TRUE(saveSettings(folder.path(), saved));
    engine = std::make_unique<Engine>(EngineSettings{folder.path(), 1});
    soundSwitch = engine->createObject("SoundSwitch")->addComponent<ui::Toggle>();
    musicSwitch = engine->createObject("MusicSwitch")->addComponent<ui::Toggle>();
    soundSwitch->setIsOn(true);
    musicSwitch->setIsOn(true);
    SceneObject* holder = engine->createObject("GameAudio");
    // Kept inactive until both switches are assigned and bound, so that the component doesn't
    // become active without them.
    holder->setActive(false);
    audio = holder->addComponent<GameAudio>();
    audio->sound_switch = soundSwitch;
    audio->music_switch = musicSwitch;
    // As the scene's bindings do.
    soundSwitch->valueChanged().addListener([this](bool on) { audio->SoundToggled(on); });
    musicSwitch->valueChanged().addListener([this](bool on) { audio->MusicToggled(on); });
    holder->setActive(true);
  }

  // The vibration flag doesn't belong to the engine, so a test that turned it off would otherwise
  // pass that on to the next.
  void TearDown() override { input::setVibrationOn(true); }

  TempFolder folder;
  // Declared after the folder, so it is destroyed first, while its data folder still exists.
  std::unique_ptr<Engine> engine;
  ui::Toggle* soundSwitch = nullptr;
  ui::Toggle* musicSwitch = nullptr;
  GameAudio* audio = nullptr;
};

TEST_F(GameAudioTest, TheSwitchesAndTheVibrationShowTheSavedChoiceWithoutWritingIt) {
  open({.sound = false, .music = true, .quality = 0});
  const auto written = std::filesystem::last_write_time(settingsPath(folder.path()));
  EXPECT_FALSE(soundSwitch->isOn());
  EXPECT_TRUE(musicSwitch->isOn());
  EXPECT_FALSE(input::vibrationOn()) << "sound off keeps the phone still too";
  EXPECT_EQ(std::filesystem::last_write_time(settingsPath(folder.path())), written);
}

TEST_F(GameAudioTest, AChangeIsSavedAtOnceKeepingTheOtherSettings) {
  open({.sound = false, .music = true, .quality = 0});
  audio->SoundToggled(true);
  EXPECT_TRUE(input::vibrationOn());
  // Both choices are now the reverse of the saved ones, so the file must hold both changes, with
  // quality still 0.
  audio->MusicToggled(false);
  EXPECT_EQ(loadSettings(folder.path()), (Settings{.sound = true, .music = false, .quality = 0}));
}

}  // namespace
}  // namespace topple
