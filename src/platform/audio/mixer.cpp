#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace topple::audio {
namespace {

// How fast the limiter's gain comes back after a peak: about 60 ms to close most of the gap,
// slow enough not to pump at the rate of a tone, fast enough that a burst does not duck what
// follows for long.
constexpr float limiterRelease = 1.0f / (0.06f * mixRate);
constexpr float limiterSnap = 1e-4f;

// Adds `frames` frames of the clip from `position` at `gain`: a plain sum, in groups of eight
// samples of which the compiler makes vector instructions (it does not vectorise a loop of
// unknown length at -O2).
void addFrames(const SoundClip& clip, std::size_t position, float gain, float* __restrict out, std::size_t frames) {
  const float* __restrict from = clip.samples.data() + mixChannels * position;
  const std::size_t count = frames * mixChannels;
  constexpr std::size_t group = 8;
  std::size_t i = 0;
  for (; i + group <= count; i += group)
    for (std::size_t j = 0; j < group; ++j) out[i + j] += gain * from[i + j];
  for (; i < count; ++i) out[i] += gain * from[i];
}

}  // namespace

Mixer::Mixer(std::uint64_t seed) : random_(seed) {}

int Mixer::voicesOf(const BankedSound& sound) const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                        [&](const Voice& v) { return v.sound == &sound && v.fadeLeft == 0; }));
}

void Mixer::stealOldestOf(const BankedSound& sound) {
  auto oldest = voices_.end();
  for (auto it = voices_.begin(); it != voices_.end(); ++it)
    if (it->sound == &sound && it->fadeLeft == 0 && (oldest == voices_.end() || it->startOrder < oldest->startOrder))
      oldest = it;
  if (oldest == voices_.end()) return;
  if (oldest->position == 0) voices_.erase(oldest);  // never heard: nothing to fade
  else oldest->fadeLeft = fadeFrames;
}

void Mixer::stopMusic() {
  // The music goes on among the voices for its fade.
  if (music_ && music_->position > 0) voices_.push_back({*music_, fadeFrames});
  music_.reset();
}

const SoundClip& Mixer::pitchedClip(const BankedSound& sound) {
  const float spread = sound.traits.pitchSpread;
  if (spread <= 0.0f) return sound.clip;
  std::vector<SoundClip>& pitches = pitched_[&sound];
  if (pitches.empty()) {
    for (int step = 0; step < pitchSteps; ++step) {
      const double pitch = 1.0 + spread * (2.0 * step / (pitchSteps - 1) - 1.0);
      pitches.push_back(resampled(sound.clip, pitch));
    }
  }
  return pitches[static_cast<std::size_t>(random_.range(0, pitchSteps))];
}

void Mixer::play(const BankedSound& sound, float gain) {
  // Silence, and a gain that is no number (which would reach every later sample), plays nothing.
  if (sound.clip.frames() == 0 || !(gain > 0.0f)) return;
  while (voicesOf(sound) >= std::max(sound.traits.voiceLimit, 1)) stealOldestOf(sound);
  const SoundClip& clip = pitchedClip(sound);
  voices_.push_back({{&sound, &clip, std::clamp(gain, 0.0f, 1.0f) * sound.traits.gain, 0, started_++}, 0});
}

void Mixer::playMusic(const BankedSound& music, float gain) {
  stopMusic();
  if (music.clip.frames() == 0 || !(gain > 0.0f)) return;
  music_ = Playing{&music, &music.clip, std::clamp(gain, 0.0f, 1.0f) * music.traits.gain * musicShare, 0, started_++};
}

bool Mixer::addFadingVoice(Voice& voice, std::span<float> out) {
  const std::vector<float>& samples = voice.clip->samples;
  const std::size_t frames =
      std::min({out.size() / mixChannels, voice.fadeLeft, voice.clip->frames() - voice.position});
  for (std::size_t i = 0; i < frames; ++i, --voice.fadeLeft, ++voice.position) {
    const float gain = voice.gain * static_cast<float>(voice.fadeLeft) / fadeFrames;
    for (std::size_t side = 0; side < mixChannels; ++side)
      out[mixChannels * i + side] += gain * samples[mixChannels * voice.position + side];
  }
  return voice.fadeLeft > 0 && voice.position < voice.clip->frames();
}

bool Mixer::addVoice(Playing& voice, std::span<float> out, bool loops) {
  const std::size_t clipFrames = voice.clip->frames();
  const std::size_t wanted = out.size() / mixChannels;
  std::size_t done = 0;
  while (done < wanted && voice.position < clipFrames) {
    const std::size_t frames = std::min(wanted - done, clipFrames - voice.position);
    addFrames(*voice.clip, voice.position, voice.gain, &out[mixChannels * done], frames);
    done += frames;
    voice.position += frames;
    if (loops && voice.position == clipFrames) voice.position = 0;
  }
  return voice.position < clipFrames;
}

float Mixer::peakOf(std::span<const float> block) {
  // In groups, as addFrames, so that the compiler vectorises it.
  constexpr std::size_t group = 8;
  float peaks[group] = {};
  std::size_t i = 0;
  for (; i + group <= block.size(); i += group)
    for (std::size_t j = 0; j < group; ++j) peaks[j] = std::max(peaks[j], std::abs(block[i + j]));
  for (; i < block.size(); ++i) peaks[0] = std::max(peaks[0], std::abs(block[i]));
  return *std::max_element(std::begin(peaks), std::end(peaks));
}

void Mixer::limit(std::span<float> out) {
  // Most blocks need no limiting: scaled by the headroom, and the gain is back at 1.
  if (limiterGain_ == 1.0f && peakOf(out) * headroom <= ceiling) {
    for (float& s : out) s *= headroom;
    return;
  }
  // A gain that drops at once to hold a peak at the ceiling and recovers slowly: the sum of many
  // voices is turned down, never clipped.
  for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
    const float left = out[i] * headroom;
    const float right = out[i + 1] * headroom;
    const float peak = std::max(std::abs(left), std::abs(right));
    limiterGain_ += (1.0f - limiterGain_) * limiterRelease;
    if (peak * limiterGain_ > ceiling) limiterGain_ = ceiling / peak;
    // The clamp only takes off the rounding of ceiling / peak * peak.
    out[i] = std::clamp(left * limiterGain_, -ceiling, ceiling);
    out[i + 1] = std::clamp(right * limiterGain_, -ceiling, ceiling);
  }
  // The recovery would never quite reach 1 in floats; within -80 dB of it, it is there.
  if (1.0f - limiterGain_ < limiterSnap) limiterGain_ = 1.0f;
}

void Mixer::mix(std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  std::erase_if(voices_, [&](Voice& voice) {
    return voice.fadeLeft > 0 ? !addFadingVoice(voice, out) : !addVoice(voice, out, false);
  });
  if (music_) addVoice(*music_, out, true);
  limit(out);
}

}  // namespace topple::audio
