/*
 * Looks sounds up by name, hands them to the mixer and, once per frame, turns the mix into a
 * 16-bit block for the device and the recording. The music asked for last is remembered apart from
 * whether music is on, so switching it on can start a piece requested while it was off.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/engine/engine.h"

namespace topple::audio {

AudioSystem::AudioSystem(SoundBank bank, AudioOutputs outputs, std::uint64_t seed)
    : live_(true), bank_(std::move(bank)), mixer_(seed), outputs_(std::move(outputs)) {}

const BankedSound* AudioSystem::lookUp(std::string_view name) {
  if (!live_) return nullptr;
  const BankedSound* sound = bank_.find(name);
  // The insertion succeeds only for a name not seen before, which limits the warning to one per
  // name.
  if (!sound && unknown_.emplace(name).second)
    log::warning("no sound \"" + std::string(name) + "\" in the sounds folder: it plays nothing");
  return sound;
}

void AudioSystem::play(std::string_view sound, float gain) {
  if (!soundOn_) return;
  if (const BankedSound* found = lookUp(sound)) mixer_.play(*found, gain);
}

void AudioSystem::playMusic(std::string_view music) {
  const BankedSound* asked = lookUp(music);
  // Needs a found sound: an unknown name must go on to the stop below even when no music is set.
  if (asked && asked == music_) return;
  music_ = asked;
  if (!music_) return mixer_.stopMusic();
  if (musicOn_) mixer_.playMusic(*music_);
}

void AudioSystem::setSoundOn(bool on) {
  soundOn_ = on;
  if (!on) mixer_.stopEffects();
}

void AudioSystem::setMusicOn(bool on) {
  // Without this, a repeated "on" would restart the music.
  if (on == musicOn_) return;
  musicOn_ = on;
  if (!on) mixer_.stopMusic();
  else if (music_) mixer_.playMusic(*music_);
}

void AudioSystem::draw(Engine& engine) {
  // Cleared before the early returns, so a frame that mixes nothing leaves an empty block.
  block_.clear();
  if (!live_) return;
  if (engine.paused()) {
    if (outputs_.device) outputs_.device->setPaused(true);
    return;
  }
  mixFrame(engine.time().unscaledDeltaTime);
  if (outputs_.device) {
    outputs_.device->setPaused(false);
    outputs_.device->queue(block_);
  }
  if (outputs_.recording) outputs_.recording->write(block_);
}

void AudioSystem::mixFrame(float seconds) {
  const double wanted = static_cast<double>(seconds) * mixRate + sampleCarry_;
  const double frames = std::floor(wanted);
  // At 48 kHz a frame of 0.0101 s wants 484.8 frames: 484 are mixed and 0.8 is carried, so the
  // next such frame wants 485.6 and mixes 485.
  sampleCarry_ = wanted - frames;
  mixed_.resize(static_cast<std::size_t>(frames) * mixChannels);
  mixer_.mix(mixed_);
  block_.resize(mixed_.size());
  for (std::size_t i = 0; i < mixed_.size(); ++i)
    block_[i] = static_cast<std::int16_t>(std::lround(std::clamp(mixed_[i], -1.0f, 1.0f) * 32767.0f));
}

std::optional<std::string> AudioSystem::finishRecording() {
  if (!outputs_.recording) return std::nullopt;
  // Taking the writer out means later frames record nothing and a second call reports no problem.
  const std::unique_ptr<WavWriter> recording = std::move(outputs_.recording);
  if (auto problem = recording->close())
    return "cannot write the sound to " + recording->path().string() + ": " + *problem;
  return std::nullopt;
}

}  // namespace topple::audio
