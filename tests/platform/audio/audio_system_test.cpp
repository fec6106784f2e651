/*
 * Runs a whole engine with a sound system in it, frame by frame, and checks the samples that come
 * out. Sounds are written as WAV files into a temporary folder, loaded into a bank and handed,
 * with a recording if one is wanted, to a system the engine then owns. A test asks for sounds
 * between frames, calls runFrame and reads lastBlock, which holds the mix of that one frame. Where
 * two runs are compared sample by sample, both start from engines built alike.
 */
#include "platform/audio/audio_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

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
// At 48 kHz a sixtieth of a second is 48000 / 60 = 800 frames, which in stereo makes 1600 samples.
constexpr std::size_t samplesPerFrame = 800 * mixChannels;

// An engine whose sound system plays the sounds of a folder: "tick", 0.1 s, and "long", 2 s.
struct SoundedEngine {
  explicit SoundedEngine(std::optional<std::filesystem::path> recording = std::nullopt) {
    writeFile(folder / "tick.wav", testing_support::squareWav(4800));
    writeFile(folder / "long.wav", testing_support::squareWav(96000));
    AudioOutputs outputs;
    if (recording) outputs.recording = std::make_unique<WavWriter>(*recording);
    // The engine owns the system from here on; the pointer kept is good only as long as this
    // struct's engine lives.
    audio = &engine.addSystem(std::make_unique<AudioSystem>(SoundBank::load(folder.path()), std::move(outputs), 7));
  }

  TempFolder folder;
  Engine engine;
  AudioSystem* audio;
};

// True for an empty block too, so a test that needs real samples has to check the size or a sample
// itself.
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
  // Stops the test here if the block is short, since the next line reads its first sample.
  ASSERT_EQ(block.size(), samplesPerFrame);
  EXPECT_NE(block[0], 0) << "the sound starts at the first sample of the frame it was played in";
}

TEST(AudioSystem, TheRecordingHoldsExactlyTheFramesSoundAndTheSameRunGivesTheSameBytes) {
  TempFolder out;
  auto runOnce = [&](const std::string& name) {
    SoundedEngine sounded(out / name);
    // 144 frames a second leave a third of a sample over each frame: the carry keeps the total.
    for (int frame = 0; frame < 144; ++frame) {
      // A tick starts every 10 / 144 s, about 0.07 s, and lasts 0.1 s, so neighbouring ticks
      // overlap and the comparison covers mixed voices as well.
      if (frame % 10 == 0) sounded.audio->play("tick");
      sounded.engine.runFrame(1.0f / 144.0f);
    }
    EXPECT_EQ(sounded.audio->finishRecording(), std::nullopt);
    return testing_support::readFile(out / name);
  };
  const std::string first = runOnce("first.wav");
  // Each frame is worth 333 1/3 sample frames. Dropping the third would leave 144 * 333 = 47952 of
  // them, 48 short of the second, so the exact size shows that the carry works.
  EXPECT_EQ(first.size(), 44u + 48000u * 4u) << "one second of 48 kHz stereo 16-bit";
  EXPECT_EQ(first.substr(0, 44), wavHeader(48000 * 4));
  EXPECT_EQ(runOnce("second.wav"), first);
}

// The blocks of `frames` frames of a run that plays "long" at its first frame, with the frames
// `covered` picks paused by `cover`.
std::vector<std::vector<std::int16_t>> blocksOf(int frames, const std::function<bool(int)>& covered,
                                                const std::function<void(Engine&, bool)>& cover) {
  SoundedEngine sounded;
  sounded.audio->play("long");
  std::vector<std::vector<std::int16_t>> blocks;
  for (int frame = 0; frame < frames; ++frame) {
    // Called before every frame with true or false, so the first frame past the covered ones also
    // lifts the pause.
    cover(sounded.engine, covered(frame));
    sounded.engine.runFrame(frameSeconds);
    blocks.emplace_back(sounded.audio->lastBlock().begin(), sounded.audio->lastBlock().end());
  }
  return blocks;
}

TEST(AudioSystem, PausedAndSuspendedFramesMixNothingAndTheSoundGoesOnFromWhereItStoodAfter) {
  const auto heard = blocksOf(
      20, [](int) { return false; }, [](Engine&, bool) {});
  const std::function<void(Engine&, bool)> covers[] = {
      [](Engine& engine, bool covered) { engine.appPause(covered); },
      [](Engine& engine, bool covered) { engine.suspendPlay(covered); },
  };
  for (const auto& cover : covers) {
    const auto blocks = blocksOf(
        30, [](int frame) { return frame >= 5 && frame < 15; }, cover);
    // A covered frame leaves an empty block, not one filled with zeros.
    for (int frame = 5; frame < 15; ++frame) EXPECT_TRUE(blocks[frame].empty()) << "frame " << frame;
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(blocks[frame], heard[frame]);
    // Ten frames were covered, so frame 15 must sound like frame 5 of the unbroken run, and frame
    // 29 like its frame 19, the last of the 20 it recorded.
    for (int frame = 15; frame < 30; ++frame) EXPECT_EQ(blocks[frame], heard[frame - 10]) << "frame " << frame;
  }
}

TEST(AudioSystem, SoundOffSilencesTheEffectsAndMusicOffTheMusicUntilTurnedOnAgain) {
  SoundedEngine sounded;
  sounded.audio->play("long");
  sounded.audio->playMusic("long");
  sounded.audio->setSoundOn(false);
  sounded.audio->play("tick");
  sounded.audio->setMusicOn(false);
  sounded.engine.runFrame(frameSeconds);
  EXPECT_TRUE(silent(sounded.audio->lastBlock()));
  // Turning the sound off dropped the running "long", and the "tick" asked for afterwards never
  // became a voice. Music is not counted here.
  EXPECT_EQ(sounded.audio->voiceCount(), 0u);
  // No second playMusic is needed: the system still knows which music was asked for while it was
  // off.
  sounded.audio->setMusicOn(true);
  sounded.engine.runFrame(frameSeconds);
  EXPECT_FALSE(silent(sounded.audio->lastBlock()));
  EXPECT_EQ(sounded.audio->voiceCount(), 0u) << "only the music came back";
}

TEST(AudioSystem, TheMusicAskedForAgainGoesOnAndAnotherReplacesIt) {
  auto musicOf = [](const std::function<void(AudioSystem&)>& second) {
    SoundedEngine sounded;
    sounded.audio->playMusic("long");
    sounded.engine.runFrame(frameSeconds);
    second(*sounded.audio);
    sounded.engine.runFrame(frameSeconds);
    return std::vector<std::int16_t>(sounded.audio->lastBlock().begin(), sounded.audio->lastBlock().end());
  };
  const auto onceOnly = musicOf([](AudioSystem&) {});
  EXPECT_EQ(musicOf([](AudioSystem& audio) { audio.playMusic("long"); }), onceOnly);
  EXPECT_NE(musicOf([](AudioSystem& audio) { audio.playMusic("tick"); }), onceOnly);
  // Without this, two silent blocks would satisfy the equality above.
  EXPECT_FALSE(silent(onceOnly));
}

TEST(AudioSystem, AnUnknownSoundPlaysNothingAndIsToldOnce) {
  SoundedEngine sounded;
  std::vector<std::string> said;
  const log::Sink previous = log::setSink([&](log::Level, std::string_view line) { said.emplace_back(line); });
  sounded.audio->play("klaxon");
  sounded.audio->play("klaxon");
  sounded.audio->playMusic("klaxon");
  // The sink writes into the local vector by reference, so the previous one goes back before that
  // vector is gone.
  log::setSink(previous);
  sounded.engine.runFrame(frameSeconds);
  EXPECT_TRUE(silent(sounded.audio->lastBlock()));
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("\"klaxon\""), std::string::npos) << said[0];
}

TEST(AudioSystem, SoundNeverDrawsTheGamesRandomNumbers) {
  SoundedEngine sounded;
  for (int i = 0; i < 10; ++i) sounded.audio->play("tick");
  sounded.engine.runFrame(frameSeconds);
  // The engine's generator has to give the same first number as a fresh one seeded with 1; a
  // single draw by the ten plays would shift it.
  Random untouched(1);
  EXPECT_EQ(sounded.engine.random().range(0, 1 << 30), untouched.range(0, 1 << 30));
}

TEST(AudioSystem, AnEngineTheAppGaveNoSoundGetsASilentOneThatSaysNothing) {
  Engine engine;
  std::vector<std::string> said;
  const log::Sink previous = log::setSink([&](log::Level, std::string_view line) { said.emplace_back(line); });
  engine.ensureSystem<AudioSystem>().play("shot_0");
  log::setSink(previous);
  engine.runFrame(frameSeconds);
  EXPECT_TRUE(engine.ensureSystem<AudioSystem>().lastBlock().empty());
  EXPECT_TRUE(said.empty());
}

}  // namespace
}  // namespace topple::audio
