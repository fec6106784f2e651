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

// The clip read at `step` of its frames per frame, between frames by linear interpolation: a
// step of 2 is an octave up and half as long, and a file's rate over the mixer's converts it. The
// last frame holds where the reading runs past it.
SoundClip resampled(const SoundClip& clip, double step);

}  // namespace topple::audio
