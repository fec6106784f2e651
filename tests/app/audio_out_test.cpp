// topple run --audio-out and the sound files, end to end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "support/topple_command.h"
#include "support/wav_bytes.h"

namespace topple {
namespace {

using ::testing::HasSubstr;
using testing_support::Outcome;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

// Files a test needs after a command ends, such as recordings, dumps and copied assets, go in
// scratch, because the data folder made by run belongs to a single call.
class AudioOutTest : public ::testing::Test {
 protected:
  Outcome topple(const std::string& arguments) { return testing_support::runTopple(arguments, scratch); }
  // A fresh data folder each run, so that runs start alike.
  Outcome run(const std::string& arguments) {
    const TempFolder data;
    return topple("run --headless --data-dir " + data.path().string() + " " + arguments);
  }

  TempFolder scratch;
};

TEST_F(AudioOutTest, TheRecordingHoldsEveryFramesSoundTheSameRunGivesTheSameBytesAndTheGameIsUnmoved) {
  const std::string touches = "--frames 90 --tap 10:210:1075 --tap 40:360:316 ";
  // The dump takes the recording's name plus .json, so the first call leaves first.wav.json for
  // the comparison with the unrecorded run at the end.
  auto recorded = [&](const std::string& name) {
    const Outcome o =
        run(touches + "--audio-out " + (scratch / name).string() + " --dump " + (scratch / (name + ".json")).string());
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err, "") << "no device is looked for headless, and nothing is said";
    return readFile(scratch / name);
  };
  const std::string bytes = recorded("first.wav");
  // One frame is 48000 / 60 = 800 samples of two channels at two bytes each, so 90 frames take
  // 288000 bytes after the 44 of the header.
  EXPECT_EQ(bytes.size(), 44u + 90u * 800u * 4u) << "90 frames of 1/60 s at 48 kHz, stereo, 16-bit";
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(recorded("second.wav"), bytes);
  // The same touches without --audio-out: equal dumps show that recording leaves the scene as it
  // was.
  ASSERT_EQ(run(touches + "--dump " + (scratch / "unrecorded.json").string()).exitCode, 0);
  EXPECT_EQ(readFile(scratch / "unrecorded.json"), readFile(scratch / "first.wav.json"));
}

TEST_F(AudioOutTest, ARecordingThatCannotBeWrittenIsOneLineAndAFailure) {
  // /dev/full exists but is a device, and the expected message refuses it for that reason instead
  // of reporting a failed write.
  const Outcome o = run("--frames 2 --audio-out /dev/full");
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(o.err, "topple: cannot write the sound to /dev/full: not a regular file (a device)\n");
}

TEST_F(AudioOutTest, ABadSoundFileStopsTheRunAndFailsTheCheckNamingIt) {
  const std::filesystem::path assets = scratch / "assets";
  std::filesystem::copy(std::string(TOPPLE_SOURCE_DIR) + "/assets", assets, std::filesystem::copy_options::recursive);
  // Thirty bytes keep the 12-byte RIFF header, the 8-byte header of the "fmt " chunk and only 10
  // bytes of its body, so the chunk claims more than the file holds. The damage is done to a copy,
  // which leaves the source assets whole.
  writeFile(assets / "sounds/coin.wav", testing_support::squareWav(4800).substr(0, 30));
  const std::string message =
      (assets / "sounds/coin.wav").string() + ": its \"fmt \" chunk runs past the end of the file";
  const Outcome ran = run("--frames 2 --assets " + assets.string());
  EXPECT_EQ(ran.exitCode, 1);
  EXPECT_EQ(ran.err, "topple: " + message + "\n");
  // The check reports on standard output without the "topple: " prefix, and may print other lines
  // too, so only the message and its line end are looked for.
  const Outcome checked = topple("check --assets " + assets.string());
  EXPECT_EQ(checked.exitCode, 1);
  EXPECT_THAT(checked.out, HasSubstr(message + "\n"));
}

}  // namespace
}  // namespace topple
