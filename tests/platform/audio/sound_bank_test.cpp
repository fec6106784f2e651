/*
 * Loads banks from temporary folders of small WAV files, with or without a sounds.json table, and
 * checks what can be found in them or which message the load fails with. The file names give the
 * sounds their names, and the table only adjusts the traits of sounds that have a file.
 */
#include "platform/audio/sound_bank.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/sound_decoder.h"
#include "support/temp_folder.h"
#include "support/wav_bytes.h"

namespace topple::audio {
namespace {

using testing_support::TempFolder;
using testing_support::writeFile;

// Turns the outcome of a load into text, so that a load that wrongly succeeds shows up as "loaded"
// in the failed match. Exceptions of other types pass through and fail the test.
std::string loadFailure(const TempFolder& folder) {
  try {
    SoundBank::load(folder.path());
  } catch (const SoundFileError& e) {
    return e.what();
  }
  return "loaded";
}

TEST(SoundBank, SoundsAreFoundByStemWithTheTablesTraitsOrTheDefaults) {
  TempFolder folder;
  writeFile(folder / "coin.wav", testing_support::squareWav(480));
  writeFile(folder / "shot_0.wav", testing_support::squareWav(480));
  writeFile(folder / "notes.txt", "not a sound");
  writeFile(folder / "sounds.json", R"({"coin": {"voices": 8, "pitch_spread": 0.1, "gain": 0.5}})");
  const SoundBank bank = SoundBank::load(folder.path());
  // Only the two WAV files count; the text file and the table are passed over without an error.
  EXPECT_EQ(bank.size(), 2u);
  ASSERT_NE(bank.find("coin"), nullptr);
  EXPECT_EQ(bank.find("coin")->traits.voiceLimit, 8);
  EXPECT_FLOAT_EQ(bank.find("coin")->traits.pitchSpread, 0.1f);
  EXPECT_FLOAT_EQ(bank.find("coin")->traits.gain, 0.5f);
  ASSERT_NE(bank.find("shot_0"), nullptr);
  EXPECT_EQ(bank.find("shot_0")->traits.voiceLimit, SoundTraits{}.voiceLimit);
  EXPECT_EQ(bank.find("shot_0")->clip.frames(), 480u);
  EXPECT_EQ(bank.find("notes"), nullptr);
  // A name has to match the whole stem, so "shot" does not find "shot_0".
  EXPECT_EQ(bank.find("shot"), nullptr);
}

TEST(SoundBank, AMissingFolderIsAnEmptyBank) {
  TempFolder folder;
  EXPECT_EQ(SoundBank::load(folder / "absent").size(), 0u);
}

TEST(SoundBank, ABadFileOrTableEntryIsNamedWithItsPlace) {
  struct Case {
    std::string table;
    std::string file;
    std::string message;
  };
  const Case cases[] = {
      {"", "broken", "coin.wav: neither a WAV nor an Ogg file"},
      {R"({"coin": {"voices": 0}})", "", "sounds.json: /coin/voices: expected a whole number from 1 to 32, got 0"},
      {R"({"coin": {"pitch_spread": "wide"}})", "", "sounds.json: /coin/pitch_spread: expected a number from 0"},
      {R"({"coin": {"gain": 2}})", "", "sounds.json: /coin/gain: expected a number from 0"},
      {R"({"coin": {"volume": 1}})", "", "sounds.json: /coin: unknown key \"volume\""},
      {R"({"coin": 3})", "", "sounds.json: /coin: expected an object, got 3"},
      {R"({"clang": {}})", "", "sounds.json: /clang: no sound file of that name"},
      {R"({"coin": )", "", "sounds.json: "},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    // An empty file field stands for a good WAV and an empty table field for no table, so each
    // case has a single fault. The folder is new for each case, so no file is left from the one
    // before.
    writeFile(folder / "coin.wav", c.file.empty() ? testing_support::squareWav(48) : c.file);
    if (!c.table.empty()) writeFile(folder / "sounds.json", c.table);
    EXPECT_THAT(loadFailure(folder), ::testing::HasSubstr(c.message)) << c.table;
  }
}

TEST(SoundBank, TwoFilesOfOneStemAreRefused) {
  TempFolder folder;
  writeFile(folder / "coin.wav", testing_support::squareWav(48));
  // These four bytes are no playable sound, so the message expected below has to come from the
  // clash of names and not from decoding.
  writeFile(folder / "coin.ogg", "OggS");
  EXPECT_THAT(loadFailure(folder), ::testing::HasSubstr("a second file for the sound \"coin\""));
}

}  // namespace
}  // namespace topple::audio
