/*
 * Feeds the decoder whole files as byte strings, mostly built in memory, and checks the stereo
 * float clip it returns or the error it throws. Good files show how samples are scaled, how mono
 * becomes stereo and how other rates are converted; bad ones must be refused with a message that
 * opens with the name passed in.
 */
#include "platform/audio/sound_decoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/ogg_pages.h"
#include "support/temp_folder.h"
#include "support/wav_bytes.h"

namespace topple::audio {
namespace {

using testing_support::wavBytes;

TEST(SoundDecoder, AStereoFileAtTheMixersRateKeepsItsSamples) {
  const SoundClip clip = decodeSound(wavBytes(2, 48000, {16384, -16384, 32767, -32768}), "s.wav");
  // Samples are divided by 32768, so 16384 gives 0.5 and -32768 exactly -1, while 32767 stays just
  // under 1.
  EXPECT_THAT(clip.samples, ::testing::ElementsAre(0.5f, -0.5f, 32767 / 32768.0f, -1.0f));
}

TEST(SoundDecoder, AMonoFileAtHalfTheRateComesOutStereoAndTwiceAsLongBetweenItsSamples) {
  const SoundClip clip = decodeSound(wavBytes(1, 24000, {0, 16384, 0}), "m.wav");
  // Three frames at 24 kHz become six at 48 kHz. Output frame 1 stands at position 0.5 in the
  // file, halfway from 0 to 16384: 8192 / 32768 = 0.25.
  ASSERT_EQ(clip.frames(), 6u);
  // Both sides alike; every second frame halfway between the file's; the last holds.
  EXPECT_THAT(clip.samples,
              ::testing::ElementsAre(0.0f, 0.0f, 0.25f, 0.25f, 0.5f, 0.5f, 0.25f, 0.25f, 0.0f, 0.0f, 0.0f, 0.0f));
}

TEST(SoundDecoder, AVorbisFileIsDecodedAndConvertedToTheMixersRate) {
  // A quarter of a second of 440 Hz at half of full scale, mono at 44100 Hz (fixtures/make-tone-ogg).
  const SoundClip clip =
      decodeSound(testing_support::readFile(TOPPLE_SOURCE_DIR "/tests/platform/audio/fixtures/tone.ogg"), "tone.ogg");
  EXPECT_NEAR(static_cast<double>(clip.frames()), 0.25 * mixRate, 2.0);
  float peak = 0.0f;
  int crossings = 0;
  for (std::size_t i = 0; i < clip.frames(); ++i) {
    EXPECT_EQ(clip.samples[2 * i], clip.samples[2 * i + 1]) << "a mono file sounds alike on both sides";
    peak = std::max(peak, std::abs(clip.samples[2 * i]));
    // Compares the left sample with that of the frame before, hence the start at frame 1. A sine
    // changes sign twice a period, so 440 Hz gives 220 changes in a quarter of a second.
    if (i > 0 && (clip.samples[2 * i] >= 0.0f) != (clip.samples[2 * i - 2] >= 0.0f)) ++crossings;
  }
  EXPECT_NEAR(peak, 0.5f, 0.05f);
  EXPECT_NEAR(crossings, 2 * 440 / 4, 4) << "440 Hz over a quarter of a second";
}

TEST(SoundDecoder, ChunksBeforeTheFormatAndOddSizedOnesAreSteppedOver) {
  std::string file = wavBytes(1, 48000, {8192});
  // A one-byte "LIST" chunk (padded to two) between the header and the format.
  file.insert(12, std::string("LIST\x01\x00\x00\x00x\x00", 10));
  EXPECT_EQ(decodeSound(file, "list.wav").frames(), 1u);
}

// One whole Ogg page, its checksum right, holding these bytes as its one packet.
std::string vorbisPageOf(const std::string& packet) {
  std::string page("OggS\x00\x02", 6);
  page += std::string(20, '\0');  // granule, serial, sequence, checksum
  page += static_cast<char>(1);
  // The packet's length goes into a single byte of the segment table, so the packet has to be
  // shorter than 255 bytes.
  page += static_cast<char>(packet.size());
  page += packet;
  const std::uint32_t checksum = oggPageChecksum(page);
  // The checksum is taken while its own field is still zero, then written into bytes 22 to 25,
  // lowest byte first.
  for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<char>(checksum >> (8 * i) & 0xFF);
  return page;
}

TEST(SoundDecoder, ABadFileIsRefusedNamingItAndWhatIsWrong) {
  // This is 44 bytes of header and 8 of samples. The cases below cut it inside the samples, after
  // the format chunk at 36, and after the opening 12 bytes.
  const std::string good = wavBytes(1, 48000, {1, 2, 3, 4});
  struct Case {
    std::string bytes;
    std::string problem;
  };
  const Case cases[] = {
      {"", "an empty file"},
      {"ID3 an mp3 perhaps", "neither a WAV nor an Ogg file"},
      {"RIFF\x10\x00\x00\x00"
       "AVI LIST",
       "not WAVE"},
      {wavBytes(1, 48000, {1, 2}, 8), "8-bit samples; only 16-bit PCM is read"},
      {wavBytes(3, 48000, {1, 2, 3}), "3 channels; a sound is mono or stereo"},
      {wavBytes(1, 0, {1}), "a rate of 0 Hz"},
      {good.substr(0, good.size() - 2), "its \"data\" chunk runs past the end of the file"},
      {good.substr(0, 36), "a WAV file with no data chunk"},
      {good.substr(0, 12), "a WAV file with no format chunk"},
      {"OggS\x00\x02 not really a stream", "the file ends inside an Ogg page at byte 0"},
      {vorbisPageOf("not a Vorbis header"), "not a Vorbis stream the decoder can read"},
  };
  for (const Case& c : cases) {
    try {
      decodeSound(c.bytes, "sounds/bad.wav");
      // Reached only if nothing was thrown.
      ADD_FAILURE() << "took a file that should be refused for: " << c.problem;
    } catch (const SoundFileError& e) {
      EXPECT_THAT(e.what(), ::testing::StartsWith("sounds/bad.wav: "));
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.problem));
    }
  }
}

TEST(SoundDecoder, AFileLongerThanASoundMayBeIsRefusedBeforeItIsConverted) {
  std::string header = wavBytes(1, 8000, {});
  // A data chunk that claims 301 s at 8 kHz, and holds it.
  const std::size_t bytes = 301 * 8000 * 2;
  // With no samples the header ends in the data chunk's size. 301 * 8000 * 2 = 4816000 fits in
  // three bytes, so the fourth, highest one is 0.
  header.replace(header.size() - 4, 4, std::string{char(bytes & 0xFF), char(bytes >> 8 & 0xFF), char(bytes >> 16), 0});
  EXPECT_THROW(decodeSound(header + std::string(bytes, '\0'), "long.wav"), SoundFileError);
}

}  // namespace
}  // namespace topple::audio
