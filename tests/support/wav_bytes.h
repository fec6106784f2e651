/*
 * Builds WAV files in memory as byte strings: the samples are packed first, since the header in
 * front of them states their size.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace topple::testing_support {

inline void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  // Lowest byte first: 0x1234 in 2 bytes gives 34 12. Keep `bytes` at 4 or less, as a 32-bit value
  // cannot be shifted by 32.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

// A 16-bit PCM WAV file of these interleaved samples.
inline std::string wavBytes(int channels, int rate, const std::vector<std::int16_t>& samples, int bits = 16) {
  std::string data;
  for (std::int16_t s : samples) putLittleEndian(data, static_cast<std::uint16_t>(s), 2);
  std::string out = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's header make 36.
  putLittleEndian(out, static_cast<std::uint32_t>(36 + data.size()), 4);
  out += "WAVEfmt ";
  putLittleEndian(out, 16, 4);
  putLittleEndian(out, 1, 2);
  putLittleEndian(out, channels, 2);
  putLittleEndian(out, rate, 4);
  putLittleEndian(out, rate * channels * bits / 8, 4);
  putLittleEndian(out, channels * bits / 8, 2);
  // `bits` shapes only the header; samples stay two bytes wide.
  putLittleEndian(out, bits, 2);
  out += "data";
  putLittleEndian(out, static_cast<std::uint32_t>(data.size()), 4);
  return out + data;
}

// A mono 48 kHz square wave of `frames` frames at this amplitude (full scale 32767).
inline std::string squareWav(std::size_t frames, std::int16_t amplitude = 16000) {
  std::vector<std::int16_t> samples(frames);
  // The sign flips every 24 frames, starting negative, so a period is 48 frames: 1 kHz at 48000.
  for (std::size_t i = 0; i < frames; ++i)
    samples[i] = (i / 24) % 2 ? amplitude : static_cast<std::int16_t>(-amplitude);
  return wavBytes(1, 48000, samples);
}

}  // namespace topple::testing_support
