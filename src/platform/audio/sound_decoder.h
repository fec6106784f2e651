#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/audio/sound_clip.h"

namespace topple::audio {

// A sound file the bank cannot take; the message names the file and what is wrong with it.
class SoundFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Longer sounds are refused: a music loop is well under a minute, and a small compressed file
// that claims hours would only eat memory.
inline constexpr double maxSoundSeconds = 300.0;

// Decodes a whole file's bytes: WAV (PCM 16-bit, mono or stereo, any rate) or Ogg Vorbis (mono or
// stereo), told apart by their opening bytes, converted to the mixer's rate and to stereo.
// Throws SoundFileError "<name>: <what is wrong>".
SoundClip decodeSound(std::string_view bytes, const std::string& name);

}  // namespace topple::audio
