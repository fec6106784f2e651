/*
 * Turns a sound file's bytes into a stereo clip at mixRate, or throws with the file's name in
 * front of the reason. The opening four bytes choose the WAV or the Vorbis path. Both hold the
 * file to the same limits on channels, rate and length, and both give DecodedSamples still at the
 * file's own rate. One shared last step then brings the samples within full scale, doubles mono
 * and resamples.
 */
#include "platform/audio/sound_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/audio/ogg_pages.h"

// Debian's stb package carries stb_vorbis compiled; the web build compiles it itself.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace topple::audio {
namespace {

constexpr std::uint16_t pcmFormat = 1;
constexpr std::uint16_t extensibleFormat = 0xFFFE;
constexpr int maxFileRate = 384000;
// All the Vorbis decoder's memory, given to it whole, so that a damaged stream can neither leak
// (the decoder loses some of its own allocations on some errors) nor take more. Real streams
// need about a tenth of it.
constexpr std::size_t vorbisMemoryBytes = 1 << 20;

// Decoded samples at the file's own rate and channel count, full scale 1.
struct DecodedSamples {
  // Interleaved: one frame is `channels` values in a row.
  std::vector<float> samples;
  int channels = 0;
  int rate = 0;
};

// The noreturn mark matters: decodeWav and decodeSound end in a call to this, with no value to
// return.
[[noreturn]] void refuse(const std::string& name, const std::string& problem) {
  throw SoundFileError(name + ": " + problem);
}

// Least significant byte first. There is no bounds check here, so the caller must know that four
// bytes are left at `at`.
std::uint32_t readLe32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::uint16_t readLe16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                << 8);
}

// Runs before the channel count or the rate is used as a divisor, so neither can be zero there.
void checkShape(const std::string& name, int channels, int rate) {
  if (channels != 1 && channels != 2) refuse(name, std::to_string(channels) + " channels; a sound is mono or stereo");
  if (rate < 1 || rate > maxFileRate)
    refuse(name, "a rate of " + std::to_string(rate) + " Hz; expected 1 to " + std::to_string(maxFileRate));
}

void checkLength(const std::string& name, std::size_t frames, int rate) {
  // Exactly the limit passes: at 48000 Hz that is 14400000 frames, and one more is refused.
  if (static_cast<double>(frames) / rate > maxSoundSeconds)
    refuse(name, "longer than " + std::to_string(static_cast<int>(maxSoundSeconds)) + " seconds");
}

struct WavFormat {
  int channels = 0;
  int rate = 0;
};

WavFormat readWavFormat(std::string_view chunk, const std::string& name) {
  // Sixteen bytes cover every field read below, the last being the bit depth at 14. Anything after
  // them is ignored.
  if (chunk.size() < 16) refuse(name, "the WAV format chunk is " + std::to_string(chunk.size()) + " bytes, under 16");
  const std::uint16_t tag = readLe16(chunk, 0);
  const std::uint16_t bits = readLe16(chunk, 14);
  if (tag != pcmFormat && tag != extensibleFormat)
    refuse(name, "WAV format " + std::to_string(tag) + "; only PCM is read");
  if (bits != 16) refuse(name, std::to_string(bits) + "-bit samples; only 16-bit PCM is read");
  // The rate is capped before the cast so that a huge one cannot turn negative. checkShape then
  // refuses it as over maxFileRate.
  const WavFormat format{readLe16(chunk, 2), static_cast<int>(std::min<std::uint32_t>(readLe32(chunk, 4), INT32_MAX))};
  checkShape(name, format.channels, format.rate);
  return format;
}

DecodedSamples decodeWav(std::string_view bytes, const std::string& name) {
  if (bytes.size() < 12 || bytes.substr(8, 4) != "WAVE") refuse(name, "a RIFF file that is not WAVE");
  std::optional<WavFormat> format;
  // Starts past "RIFF", the RIFF size and "WAVE". That size is not used: the chunks are walked by
  // the bytes really there.
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string_view id = bytes.substr(at, 4);
    const std::uint32_t size = readLe32(bytes, at + 4);
    at += 8;
    // Without this test substr would quietly shorten the chunk to what is left.
    if (size > bytes.size() - at) refuse(name, "its \"" + std::string(id) + "\" chunk runs past the end of the file");
    const std::string_view chunk = bytes.substr(at, size);
    if (id == "fmt ") format = readWavFormat(chunk, name);
    if (id == "data") {
      // The samples cannot be split into frames until the format is known, so the order of the two
      // chunks matters. Chunks with other ids are skipped.
      if (!format) refuse(name, "the WAV data comes before its format chunk");
      // Two bytes a sample. The division drops an unfinished last frame: 10 bytes of stereo make 2
      // frames, and 2 bytes are left out.
      const std::size_t frames = chunk.size() / (2 * format->channels);
      checkLength(name, frames, format->rate);
      DecodedSamples decoded{std::vector<float>(frames * format->channels), format->channels, format->rate};
      // Dividing by 32768 takes -32768 to exactly -1 and 32767 to just under 1.
      for (std::size_t i = 0; i < decoded.samples.size(); ++i)
        decoded.samples[i] = static_cast<std::int16_t>(readLe16(chunk, 2 * i)) / 32768.0f;
      return decoded;
    }
    // If the last chunk lacks its padding byte, `at` lands one past the end, and the loop's test
    // stops there.
    at += size + (size & 1);  // chunks are padded to an even length
  }
  refuse(name, format ? "a WAV file with no data chunk" : "a WAV file with no format chunk");
}

DecodedSamples decodeVorbis(std::string_view bytes, const std::string& name) {
  // The decoder takes the length as an int.
  if (bytes.size() > INT32_MAX) refuse(name, "too long to decode");
  if (auto problem = oggFramingProblem(bytes)) refuse(name, *problem);
  int error = 0;
  // Declared before the decoder handle so that it is destroyed after it: stb_vorbis_close still
  // works in this memory.
  std::vector<char> memory(vorbisMemoryBytes);
  const stb_vorbis_alloc allocation{memory.data(), static_cast<int>(memory.size())};
  const std::unique_ptr<stb_vorbis, void (*)(stb_vorbis*)> vorbis(
      stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                             &error, &allocation),
      stb_vorbis_close);
  if (!vorbis && error == VORBIS_outofmem) refuse(name, "a Vorbis stream that needs more memory than a sound may take");
  if (!vorbis) refuse(name, "not a Vorbis stream the decoder can read (error " + std::to_string(error) + ")");
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
  checkShape(name, info.channels, static_cast<int>(std::min<unsigned>(info.sample_rate, INT32_MAX)));
  DecodedSamples decoded{{}, info.channels, static_cast<int>(info.sample_rate)};
  // How many frames fit in maxSoundSeconds at this rate: 13230000 at 44100 Hz.
  const auto maxFrames = static_cast<std::size_t>(maxSoundSeconds * decoded.rate);
  float chunk[4096];
  while (true) {
    // The size passed is in floats, but the result is in frames: a full stereo chunk is 2048
    // frames.
    const int frames = stb_vorbis_get_samples_float_interleaved(vorbis.get(), decoded.channels, chunk,
                                                                static_cast<int>(std::size(chunk)));
    if (frames <= 0) break;
    decoded.samples.insert(decoded.samples.end(), chunk, chunk + frames * decoded.channels);
    // Tested after each chunk, so an overlong stream stops at most one chunk past the limit
    // instead of being decoded whole. One frame over is enough to make checkLength throw.
    if (decoded.samples.size() / decoded.channels > maxFrames) checkLength(name, maxFrames + 1, decoded.rate);
  }
  if (decoded.samples.empty()) refuse(name, "a Vorbis stream with no sound in it");
  return decoded;
}

// A Vorbis decoder may overshoot full scale, and a damaged stream decode to anything: the mixer
// takes only samples within full scale.
void keepWithinFullScale(std::vector<float>& samples) {
  // isfinite comes first because clamp would hand a NaN back unchanged. An infinity becomes
  // silence too, not full scale.
  for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
}

// The file's samples as stereo at the mixer's rate: a mono frame goes to both sides.
SoundClip toMixFormat(DecodedSamples in) {
  // Done before resampling, which blends neighbouring frames and would spread a NaN to those
  // beside it.
  keepWithinFullScale(in.samples);
  SoundClip stereo;
  if (in.channels == 2) {
    stereo.samples = std::move(in.samples);
  } else {
    stereo.samples.reserve(in.samples.size() * 2);
    for (float s : in.samples) stereo.samples.insert(stereo.samples.end(), {s, s});
  }
  if (in.rate == mixRate) return stereo;
  // A 24000 Hz file is read at step 0.5, which doubles its frames and keeps its length in time.
  return resampled(stereo, static_cast<double>(in.rate) / mixRate);
}

}  // namespace

SoundClip decodeSound(std::string_view bytes, const std::string& name) {
  // On fewer than four bytes substr gives a shorter view and does not throw, so such a file ends
  // at the last refusal.
  if (bytes.substr(0, 4) == "RIFF") return toMixFormat(decodeWav(bytes, name));
  if (bytes.substr(0, 4) == "OggS") return toMixFormat(decodeVorbis(bytes, name));
  refuse(name, bytes.empty() ? "an empty file" : "neither a WAV nor an Ogg file");
}

}  // namespace topple::audio
