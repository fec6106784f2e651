/*
 * Writes a WAV file whose length is not known until the end. The constructor puts down a header
 * that claims no samples, write appends samples and counts their bytes, and close reopens the
 * finished file to lay a header of the same length, with the real sizes, over the first. Until
 * close succeeds the header does not give the true length.
 */
#include "platform/audio/wav_writer.h"

#include <cstdio>
#include <memory>

#include "platform/audio/sound_clip.h"

namespace topple::audio {
namespace {

constexpr std::uint32_t headerBytes = 44;
constexpr std::uint32_t bytesPerFrame = mixChannels * 2;

void putLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

}  // namespace

std::string wavHeader(std::uint32_t dataBytes) {
  std::string header = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 400 bytes of samples give 436.
  putLe(header, headerBytes - 8 + dataBytes, 4);
  header += "WAVEfmt ";
  putLe(header, 16, 4);  // the format chunk's size
  putLe(header, 1, 2);   // PCM
  putLe(header, mixChannels, 2);
  putLe(header, mixRate, 4);
  putLe(header, mixRate * bytesPerFrame, 4);
  putLe(header, bytesPerFrame, 2);
  putLe(header, 16, 2);
  header += "data";
  putLe(header, dataBytes, 4);
  return header;
}

WavWriter::WavWriter(std::filesystem::path path) : path_(std::move(path)), file_(path_) { file_.write(wavHeader(0)); }

void WavWriter::write(std::span<const std::int16_t> samples) {
  std::string bytes;
  bytes.reserve(samples.size() * 2);
  // Goes out low byte first: -2 becomes FE FF.
  for (std::int16_t sample : samples) putLe(bytes, static_cast<std::uint16_t>(sample), 2);
  file_.write(bytes);
  dataBytes_ += bytes.size();
}

std::optional<std::string> WavWriter::close() {
  if (auto problem = file_.close()) return problem;
  // Leaves room for the header, so the RIFF size cannot overflow 32 bits either.
  if (dataBytes_ > UINT32_MAX - headerBytes) return "longer than a WAV file can hold (4 GiB of samples)";
  // The file is known to be a regular file now: put the real sizes into the header.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> patch(std::fopen(path_.c_str(), "r+b"), std::fclose);
  const std::string header = wavHeader(static_cast<std::uint32_t>(dataBytes_));
  // The flush is checked because a full disk may show only then, and the result of the closing
  // fclose is lost.
  if (!patch || std::fwrite(header.data(), 1, header.size(), patch.get()) != header.size() ||
      std::fflush(patch.get()) != 0)
    return "cannot write the WAV header's sizes";
  return std::nullopt;
}

}  // namespace topple::audio
