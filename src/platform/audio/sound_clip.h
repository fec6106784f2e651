#pragma once

#include <cstddef>
#include <vector>

namespace topple::audio {

// The mixer's one rate: every file is converted to it when the bank loads it.
inline constexpr int mixRate = 48000;
inline constexpr int mixChannels = 2;

// A sound ready to mix: stereo frames at mixRate, left and right interleaved, full scale 1.
struct SoundClip {
  std::vector<float> samples;

  std::size_t frames() const { return samples.size() / mixChannels; }
};

}  // namespace topple::audio
