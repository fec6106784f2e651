/*
 * Resamples a clip by stepping through its frames at a fixed stride and blending the two nearest.
 */
#include "platform/audio/sound_clip.h"

#include <algorithm>
#include <cmath>

namespace topple::audio {

SoundClip resampled(const SoundClip& clip, double step) {
  const std::size_t inFrames = clip.frames();
  SoundClip out;
  // Also keeps a zero step out of the division below.
  if (inFrames == 0 || step <= 0.0) return out;
  const auto outFrames = static_cast<std::size_t>(std::ceil(static_cast<double>(inFrames) / step));
  out.samples.resize(outFrames * mixChannels);
  for (std::size_t i = 0; i < outFrames; ++i) {
    const double position = static_cast<double>(i) * step;
    // Held at the last frame: 3 frames at step 0.5 give 6, the last read at 2.5, where index and
    // next are both 2.
    const auto index = std::min(static_cast<std::size_t>(position), inFrames - 1);
    const std::size_t next = std::min(index + 1, inFrames - 1);
    const auto fraction = static_cast<float>(position - static_cast<double>(index));
    for (int side = 0; side < mixChannels; ++side) {
      const float here = clip.samples[mixChannels * index + side];
      const float there = clip.samples[mixChannels * next + side];
      out.samples[mixChannels * i + side] = here + (there - here) * fraction;
    }
  }
  return out;
}

}  // namespace topple::audio
