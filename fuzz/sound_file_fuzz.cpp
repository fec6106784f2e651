// The sound decoder on any bytes: a clip of whole stereo frames within full scale and the length
// limit, or the bytes refused with what is wrong, never a crash.
#include <cstdlib>
#include <string_view>

#include "platform/audio/sound_decoder.h"

using namespace topple;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const audio::SoundClip clip =
        audio::decodeSound(std::string_view(reinterpret_cast<const char*>(data), size), "fuzzed.wav");
    const bool whole = clip.samples.size() % audio::mixChannels == 0;
    // A file at the lowest rate is stretched to the mixer's, a frame more at most.
    const bool short_enough = clip.frames() <= audio::maxSoundSeconds * audio::mixRate + 1;
    for (float s : clip.samples)
      if (!(s >= -1.0f && s <= 1.0f)) std::abort();
    if (!whole || !short_enough) std::abort();
  } catch (const audio::SoundFileError&) {
  }
  return 0;
}
