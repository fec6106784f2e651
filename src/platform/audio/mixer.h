#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/audio/sound_bank.h"
#include "platform/engine/random.h"

namespace topple::audio {

// Mixes voices of banked sounds and one looping music channel into stereo blocks at mixRate.
// Pure: it knows no device and no clock, so the same calls give the same samples. The sounds it
// plays must outlive it (the bank outlives the mixer).
class Mixer {
 public:
  // The sum is scaled by this before the limiter, so a few full-scale voices fit under it.
  static constexpr float headroom = 0.5f;
  // The limiter holds every sample at or under this (just under full scale).
  static constexpr float ceiling = 0.89f;
  // Music plays at this share of the gain asked for: under the effects.
  static constexpr float musicShare = 0.35f;
  // A voice's pitch is one of this many, evenly spread across the sound's pitch spread. The
  // sound is resampled to each once, at its first play, so mixing a voice is a plain sum.
  static constexpr int pitchSteps = 7;
  // A voice cut short (stolen, or the music stopped or replaced) fades out over this many frames
  // (2.7 ms) rather than stop on a click.
  static constexpr std::size_t fadeFrames = 128;

  // The seed of the mixer's own generator, which draws the pitches: never the game's random
  // numbers, so sound never moves the game.
  explicit Mixer(std::uint64_t seed = 1);

  // A voice of the sound from the block's start, at gain (0..1, times the sound's own). When the
  // sound already has its limit of voices the oldest of them stops.
  void play(const BankedSound& sound, float gain);
  // Replaces the music: the sound loops from its start, at its own pitch, until stopped.
  void playMusic(const BankedSound& music, float gain = 1.0f);
  void stopMusic();
  void stopEffects() { voices_.clear(); }

  // Writes the next block: out.size() / 2 stereo frames, interleaved.
  void mix(std::span<float> out);

  std::size_t voiceCount() const { return voices_.size(); }

 private:
  struct Playing {
    const BankedSound* sound;
    const SoundClip* clip;  // the sound at the voice's pitch
    float gain;
    std::size_t position;  // in the clip's frames
    std::uint64_t startOrder;
  };
  struct Voice : Playing {
    std::size_t fadeLeft;  // frames of its fade left; 0 while it plays on
  };

  int voicesOf(const BankedSound& sound) const;
  void stealOldestOf(const BankedSound& sound);
  // The sound at one of its pitches, drawn from the mixer's generator.
  const SoundClip& pitchedClip(const BankedSound& sound);
  // Adds the voice's next frames into the block; false once its clip has ended.
  static bool addVoice(Playing& voice, std::span<float> out, bool loops);
  // A voice in its fade; false once the fade (or the clip) is over.
  static bool addFadingVoice(Voice& voice, std::span<float> out);
  void limit(std::span<float> out);
  static float peakOf(std::span<const float> block);

  Random random_;
  std::unordered_map<const BankedSound*, std::vector<SoundClip>> pitched_;
  std::vector<Voice> voices_;
  std::optional<Playing> music_;
  std::uint64_t started_ = 0;
  float limiterGain_ = 1.0f;
};

}  // namespace topple::audio
