#include "platform/audio/audio_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/audio/wav_writer.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "support/temp_folder.h"
#include "support/wav_bytes.h"

namespace topple::audio {
namespace {

using testing_support::TempFolder;
using testing_support::writeFile;

constexpr float frameSeconds = 1.0f / 60.0f;
constexpr std::size_t samplesPerFrame = 800 * mixChannels;

// An engine whose sound system plays the sounds of a folder: "tick", 0.1 s, and "long", 2 s.
struct SoundedEngine {
  explicit SoundedEngine(std::optional<std::filesystem::path> recording = std::nullopt) {
    writeFile(folder / "tick.wav", testing_support::squareWav(4800));
    writeFile(folder / "long.wav", testing_support::squareWav(96000));
    AudioOutputs outputs;
    if (recording) outputs.recording = std::make_unique<WavWriter>(*recording);
    audio = &engine.addSystem(std::make_unique<AudioSystem>(SoundBank::load(folder.path()), std::move(outputs), 7));
  }

  TempFolder folder;
  Engine engine;
  AudioSystem* audio;
};

bool silent(std::span<const std::int16_t> block) {
  return std::all_of(block.begin(), block.end(), [](std::int16_t s) { return s == 0; });
}

TEST(AudioSystem, ASoundStartedInAFrameBeginsAtTheStartOfThatFramesBlock) {
  SoundedEngine sounded;
  for (int i = 0; i < 3; ++i) sounded.engine.runFrame(frameSeconds);
  EXPECT_TRUE(silent(sounded.audio->lastBlock()));
  sounded.audio->play("tick");
  sounded.engine.runFrame(frameSeconds);
  const auto block = sounded.audio->lastBlock();
  ASSERT_EQ(block.size(), samplesPerFrame);
  EXPECT_NE(block[0], 0) << "the sound starts at the first sample of the frame it was played in";
}

TEST(AudioSystem, TheRecordingHoldsExactlyTheFramesSoundAndTheSameRunGivesTheSameBytes) {
  TempFolder out;
  auto runOnce = [&](const std::string& name) {
    SoundedEngine sounded(out / name);
    // 144 frames a second leave a third of a sample over each frame: the carry keeps the total.
    for (int frame = 0; frame < 144; ++frame) {
      if (frame % 10 == 0) sounded.audio->play("tick");
      sounded.engine.runFrame(1.0f / 144.0f);
    }
    EXPECT_EQ(sounded.audio->finishRecording(), std::nullopt);
    return testing_support::readFile(out / name);
  };
  const std::string first = runOnce("first.wav");
  EXPECT_EQ(first.size(), 44u + 48000u * 4u) << "one second of 48 kHz stereo 16-bit";
  EXPECT_EQ(first.substr(0, 44), wavHeader(48000 * 4));
  EXPECT_EQ(runOnce("second.wav"), first);
}

}  // namespace
}  // namespace topple::audio
