#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/audio/sound_clip.h"

namespace topple::audio {

// How the mixer treats every voice of one sound.
struct SoundTraits {
  // Voices of the sound that may sound at once; one more steals the oldest.
  int voiceLimit = 4;
  // Each voice's pitch is 1 plus or minus up to this, so many of one sound do not stack into one
  // loud tone.
  float pitchSpread = 0.04f;
  float gain = 1.0f;
};

struct BankedSound {
  SoundClip clip;
  SoundTraits traits;
  int id = 0;  // the mixer's voice group
};

// The sounds of a folder, by file stem: every .wav and .ogg in it, with the traits the table
// `sounds.json` beside them gives (defaults for a stem it does not list). Sounds stay where they
// are for the bank's life, so the mixer may point at them.
class SoundBank {
 public:
  static constexpr const char* tableFile = "sounds.json";

  SoundBank() = default;
  // Reads the folder; a missing folder is an empty bank. Throws SoundFileError naming the file
  // (and the place in the table) that is wrong.
  static SoundBank load(const std::filesystem::path& folder);

  // The sound of that stem, or nullptr.
  const BankedSound* find(std::string_view stem) const;
  std::size_t size() const { return sounds_.size(); }

 private:
  std::unordered_map<std::string, BankedSound> sounds_;
};

}  // namespace topple::audio
