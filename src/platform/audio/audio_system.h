#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_bank.h"
#include "platform/audio/wav_writer.h"
#include "platform/engine/engine_system.h"

namespace topple::audio {

// Where the mixed sound goes: the sound card, a WAV file (topple run --audio-out), both or
// neither. Either may be absent.
struct AudioOutputs {
  std::unique_ptr<AudioDevice> device;
  std::unique_ptr<WavWriter> recording;
};

// The game's sound. Each frame, in the draw turn, it mixes exactly the sound that frame spans in
// unscaled game time (carrying the part of a sample left over to the next frame), so a sound
// started in a frame begins in that frame's block and a run's sound depends only on its frames.
// A frame with the app paused or play suspended (an advert) mixes nothing and pauses the device;
// what was playing goes on from where it stood after.
//
// Reached with engine.ensureSystem<audio::AudioSystem>(): the app adds it with its sounds and
// outputs before the first scene opens; an engine it did not add one to gets a silent one, which
// has no sounds and mixes nothing.
class AudioSystem : public EngineSystem {
 public:
  AudioSystem() = default;
  AudioSystem(SoundBank bank, AudioOutputs outputs, std::uint64_t seed = 1);

  // A sound by its file stem under assets/sounds/ ("shot_0", "coin"...); unknown names log once
  // and play nothing. gain 0..1; pitch spread and the per-sound voice limit come from the bank.
  void play(std::string_view sound, float gain = 1.0f);
  // Loops, quieter than the effects; replaces the last. The music already playing goes on (a stage's
  // music asked for again at each level does not start over); an unknown name stops the music.
  void playMusic(std::string_view music);
  // Effects: off stops those playing and plays no new ones.
  void setSoundOn(bool on);
  // Off silences the music; on again starts the last one asked for from its start.
  void setMusicOn(bool on);

  void draw(Engine& engine) override;

  // The block the last frame mixed: interleaved stereo samples at 48 kHz (none for a paused or
  // suspended frame).
  std::span<const std::int16_t> lastBlock() const { return block_; }
  std::size_t voiceCount() const { return mixer_.voiceCount(); }
  // Writes out the recording, if there is one; its failure, naming the file.
  std::optional<std::string> finishRecording();

 private:
  // The sound of that name, or nullptr, said once per name when the bank has sounds to say it of.
  const BankedSound* lookUp(std::string_view name);
  void mixFrame(float seconds);

  bool live_ = false;  // made with a bank by the app, not the silent stand-in
  SoundBank bank_;
  Mixer mixer_;
  AudioOutputs outputs_;
  bool soundOn_ = true;
  bool musicOn_ = true;
  const BankedSound* music_ = nullptr;
  std::unordered_set<std::string> unknown_;
  double sampleCarry_ = 0.0;
  std::vector<float> mixed_;
  std::vector<std::int16_t> block_;
};

}  // namespace topple::audio
