#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/engine/output_file.h"

namespace topple::audio {

// The 44-byte header of a 48 kHz stereo 16-bit PCM WAV file holding `dataBytes` of samples.
std::string wavHeader(std::uint32_t dataBytes);

// Writes the mixer's blocks as a 48 kHz stereo 16-bit WAV file (topple run --audio-out). The
// sizes in the header are written when it closes, once the length is known.
class WavWriter {
 public:
  explicit WavWriter(std::filesystem::path path);
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  void write(std::span<const std::int16_t> samples);
  // Finishes the file; the first failure, e.g. "No space left on device".
  std::optional<std::string> close();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  OutputFile file_;
  std::uint64_t dataBytes_ = 0;
};

}  // namespace topple::audio
