/*
 * Drives a Mixer directly with square waves built in memory and checks the floats it returns.
 * Every call to mix moves the mixer on, so tests also mix blocks they throw away, just to let time
 * pass. With no pitch spread a clip plays at its own rate, which lets a test work out an output
 * sample from the clip, the gain and the headroom. In each test the sounds are declared before the
 * mixer and so outlive it.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace topple::audio {
namespace {

// A square wave of `frames` frames at this amplitude on both sides.
BankedSound squareSound(std::size_t frames, float amplitude, SoundTraits traits = {}) {
  BankedSound sound;
  sound.traits = traits;
  sound.clip.samples.resize(frames * mixChannels);
  // The sign changes every 48 samples, which is 24 stereo frames, so both sides of a frame are
  // alike. The wave starts on its negative half.
  for (std::size_t i = 0; i < sound.clip.samples.size(); ++i)
    sound.clip.samples[i] = (i / 48) % 2 ? amplitude : -amplitude;
  return sound;
}

std::vector<float> mixed(Mixer& mixer, std::size_t frames = Mixer::fadeFrames) {
  std::vector<float> out(frames * mixChannels);
  mixer.mix(out);
  return out;
}

float peakOf(const std::vector<float>& block) {
  float peak = 0.0f;
  for (float s : block) peak = std::max(peak, std::abs(s));
  return peak;
}

TEST(Mixer, FortyFullScaleVoicesAtOnceStayUnderFullScale) {
  const BankedSound crate = squareSound(48000, 1.0f, {.voiceLimit = 32, .pitchSpread = 0.05f, .gain = 1.0f});
  const BankedSound coin = squareSound(48000, 1.0f, {.voiceLimit = 8, .pitchSpread = 0.05f, .gain = 1.0f});
  Mixer mixer;
  for (int i = 0; i < 32; ++i) mixer.play(crate, 1.0f);
  for (int i = 0; i < 8; ++i) mixer.play(coin, 1.0f);
  // The limit counts per sound: 32 crates and 8 coins each just fill their own, so nothing is
  // stolen and all 40 sound.
  EXPECT_EQ(mixer.voiceCount(), 40u);
  for (int block = 0; block < 60; ++block) {
    const std::vector<float> out = mixed(mixer, 800);
    EXPECT_LE(peakOf(out), Mixer::ceiling) << "block " << block;
    EXPECT_GT(peakOf(out), 0.5f) << "turned down, not silenced";
  }
}

TEST(Mixer, AGainOfNothingOrNoNumberPlaysNothing) {
  const BankedSound tone = squareSound(4800, 0.5f);
  Mixer mixer;
  // NaN compares false with everything, so a plain test for a gain at or below zero would let it
  // through.
  for (float gain : {0.0f, -1.0f, std::nanf("")}) mixer.play(tone, gain);
  mixer.playMusic(tone, std::nanf(""));
  EXPECT_EQ(mixer.voiceCount(), 0u);
  EXPECT_EQ(peakOf(mixed(mixer, 100)), 0.0f);
}

TEST(Mixer, AQuietSoundPassesAtTheHeadroomsGainUntouchedByTheLimiter) {
  const BankedSound tone = squareSound(4800, 0.5f, {.pitchSpread = 0.0f});
  Mixer mixer;
  mixer.play(tone, 1.0f);
  const std::vector<float> out = mixed(mixer, 100);
  EXPECT_FLOAT_EQ(out[0], -0.5f * Mixer::headroom);
  // Frame 30 is sample 60, and 60 / 48 = 1 is odd, so the wave is on its positive half here;
  // sample 0 is on the negative one.
  EXPECT_FLOAT_EQ(out[2 * 30], 0.5f * Mixer::headroom);
}

TEST(Mixer, AfterABurstTheLimiterComesBackToFullGain) {
  const BankedSound burst = squareSound(4800, 1.0f, {.voiceLimit = 32, .pitchSpread = 0.0f});
  const BankedSound tone = squareSound(96000, 0.5f, {.pitchSpread = 0.0f});
  Mixer mixer;
  for (int i = 0; i < 32; ++i) mixer.play(burst, 1.0f);
  mixer.play(tone, 1.0f);
  const std::vector<float> during = mixed(mixer, 4800);
  EXPECT_FLOAT_EQ(peakOf(during), Mixer::ceiling) << "held at the ceiling under the burst";
  // The burst ended with the 4800 frames before, so this second holds only the quiet tone and
  // gives the limiter time to recover. The tone is 96000 frames long and still sounds afterwards.
  mixed(mixer, 48000);
  const std::vector<float> after = mixed(mixer, 100);
  EXPECT_FLOAT_EQ(std::abs(after[0]), 0.5f * Mixer::headroom);
}

TEST(Mixer, ANewVoiceOverTheSoundsLimitStealsItsOldestWhichFadesOutQuickly) {
  const BankedSound tone = squareSound(48000, 0.2f, {.voiceLimit = 2, .pitchSpread = 0.0f});
  Mixer stealing, unstolen;
  stealing.play(tone, 1.0f);
  mixed(stealing, 100);
  mixed(unstolen, 100);
  // Both mixers get the same two voices, 37 frames apart so that they differ in phase. Only in the
  // first mixer is the second of them a third voice, over the limit of 2.
  for (Mixer* mixer : {&stealing, &unstolen}) {
    mixer->play(tone, 1.0f);
    mixed(*mixer, 37);
    mixer->play(tone, 1.0f);
  }
  // The first voice fades out over a few milliseconds, not on a click ...
  const std::vector<float> fading = mixed(stealing), kept = mixed(unstolen);
  for (std::size_t frame = 0; frame < Mixer::fadeFrames; ++frame) {
    const float left = 1.0f - static_cast<float>(frame) / Mixer::fadeFrames;
    // The difference of the two mixes is the stolen voice alone. It falls in a straight line from
    // its full level at frame 0 towards nothing at the end of the fade.
    EXPECT_NEAR(std::abs(fading[2 * frame] - kept[2 * frame]), 0.2f * Mixer::headroom * left, 1e-6f) << frame;
  }
  // ... and the two later voices are what is left: the mix is as if it had never played.
  EXPECT_EQ(stealing.voiceCount(), 2u);
  EXPECT_EQ(mixed(stealing, 2000), mixed(unstolen, 2000));
}

TEST(Mixer, AVoiceNotYetHeardIsStolenAtOnceAndTheVoiceLimitHolds) {
  const BankedSound tone = squareSound(48000, 0.2f, {.voiceLimit = 3, .pitchSpread = 0.0f});
  Mixer mixer;
  for (int i = 0; i < 40; ++i) mixer.play(tone, 1.0f);
  // Nothing was mixed between the plays, so the 37 stolen voices have made no sound that would
  // need a fade, and they leave at once.
  EXPECT_EQ(mixer.voiceCount(), 3u);
}

TEST(Mixer, ThePitchSpreadComesFromTheMixersOwnSeed) {
  const BankedSound tone = squareSound(4800, 0.2f, {.pitchSpread = 0.1f});
  auto run = [&](std::uint64_t seed) {
    Mixer mixer(seed);
    for (int i = 0; i < 3; ++i) mixer.play(tone, 1.0f);
    return mixed(mixer, 4800);
  };
  EXPECT_EQ(run(5), run(5));
  EXPECT_NE(run(5), run(6));
}

TEST(Mixer, EachVoiceTakesOneOfTheSpreadsPitchesAndSoItsLength) {
  const BankedSound tone = squareSound(1000, 0.2f, {.pitchSpread = 0.1f});
  std::set<std::size_t> lengths;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    Mixer mixer(seed);
    mixer.play(tone, 1.0f);
    std::size_t frames = 0;
    // One frame at a time, so the count is the exact length of the voice.
    for (; mixer.voiceCount() > 0; ++frames) mixed(mixer, 1);
    lengths.insert(frames);
  }
  EXPECT_EQ(lengths.size(), static_cast<std::size_t>(Mixer::pitchSteps));
  // The fastest pitch gives 1000 / 1.1 = 909.1, so 910 frames; the slowest gives 1000 / 0.9 =
  // 1111.1, so 1112. A part of a frame at the end counts as a whole one.
  EXPECT_EQ(*lengths.begin(), static_cast<std::size_t>(std::ceil(1000 / 1.1)));
  EXPECT_EQ(*lengths.rbegin(), static_cast<std::size_t>(std::ceil(1000 / 0.9)));
}

TEST(Mixer, AVoiceEndsWithItsClipAndTheMusicLoopsUnderTheEffects) {
  const BankedSound effect = squareSound(100, 0.5f, {.pitchSpread = 0.0f});
  const BankedSound loop = squareSound(100, 0.5f);
  Mixer mixer;
  mixer.play(effect, 1.0f);
  mixer.playMusic(loop);
  const std::vector<float> out = mixed(mixer, 250);
  EXPECT_EQ(mixer.voiceCount(), 0u);
  // Past the effect's end only the music sounds, at its share, its loop starting over at 100.
  EXPECT_FLOAT_EQ(out[2 * 150], loop.clip.samples[2 * 50] * Mixer::musicShare * Mixer::headroom);
  // Frame 249 is in the loop's third round: 249 - 200 = 49.
  EXPECT_FLOAT_EQ(out[2 * 249], loop.clip.samples[2 * 49] * Mixer::musicShare * Mixer::headroom);
  mixer.stopMusic();
  // The default length is exactly one fade, so the last sample is nearly zero and the block after
  // it must be wholly silent.
  const std::vector<float> fade = mixed(mixer);
  EXPECT_GT(peakOf(fade), 0.0f) << "stopped music fades out";
  EXPECT_LT(std::abs(fade.back()), 0.01f * Mixer::headroom);
  EXPECT_EQ(peakOf(mixed(mixer, 10)), 0.0f);
}

}  // namespace
}  // namespace topple::audio
