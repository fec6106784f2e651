#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace topple::audio {
namespace {

// How fast the limiter's gain comes back after a peak: about 60 ms to close most of the gap,
// slow enough not to pump at the rate of a tone, fast enough that a burst does not duck what
// follows for long.
constexpr float limiterRelease = 1.0f / (0.06f * mixRate);

}  // namespace

Mixer::Mixer(std::uint64_t seed) : random_(seed) {}

int Mixer::voicesOf(const BankedSound& sound) const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.sound == &sound; }));
}

void Mixer::stealOldestOf(const BankedSound& sound) {
  auto oldest = voices_.end();
  for (auto it = voices_.begin(); it != voices_.end(); ++it)
    if (it->sound == &sound && (oldest == voices_.end() || it->startOrder < oldest->startOrder)) oldest = it;
  if (oldest != voices_.end()) voices_.erase(oldest);
}

void Mixer::play(const BankedSound& sound, float gain) {
  if (sound.clip.frames() == 0) return;
  while (voicesOf(sound) >= std::max(sound.traits.voiceLimit, 1)) stealOldestOf(sound);
  const float spread = sound.traits.pitchSpread;
  const double pitch = spread > 0.0f ? 1.0 + random_.range(-spread, spread) : 1.0;
  voices_.push_back({&sound, std::clamp(gain, 0.0f, 1.0f) * sound.traits.gain, 0.0, pitch, started_++});
}

void Mixer::playMusic(const BankedSound& music, float gain) {
  if (music.clip.frames() == 0) return stopMusic();
  music_ = Voice{&music, std::clamp(gain, 0.0f, 1.0f) * music.traits.gain * musicShare, 0.0, 1.0, started_++};
}

bool Mixer::addVoice(Voice& voice, std::span<float> out, bool loops) {
  const std::vector<float>& samples = voice.sound->clip.samples;
  const auto frames = static_cast<double>(voice.sound->clip.frames());
  for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
    if (voice.position >= frames) {
      if (!loops) return false;
      voice.position -= frames;
    }
    const auto index = static_cast<std::size_t>(voice.position);
    const auto next = index + 1 < voice.sound->clip.frames() ? index + 1 : (loops ? 0 : index);
    const auto fraction = static_cast<float>(voice.position - static_cast<double>(index));
    const float left = samples[2 * index] + (samples[2 * next] - samples[2 * index]) * fraction;
    const float right = samples[2 * index + 1] + (samples[2 * next + 1] - samples[2 * index + 1]) * fraction;
    out[i] += left * voice.gain;
    out[i + 1] += right * voice.gain;
    voice.position += voice.step;
  }
  return voice.position < frames || loops;
}

void Mixer::limit(std::span<float> out) {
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
}

void Mixer::mix(std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  std::erase_if(voices_, [&](Voice& voice) { return !addVoice(voice, out, false); });
  if (music_) addVoice(*music_, out, true);
  limit(out);
}

}  // namespace topple::audio
