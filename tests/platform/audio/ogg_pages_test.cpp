/*
 * Checks the framing of an Ogg stream on a sound fixture and on copies of it that are each spoiled
 * in one way, then checks that the decoder refuses two stored streams with an exception.
 */
#include "platform/audio/ogg_pages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/sound_decoder.h"
#include "support/temp_folder.h"

namespace topple::audio {
namespace {

const std::string tone = testing_support::readFile(TOPPLE_SOURCE_DIR "/tests/platform/audio/fixtures/tone.ogg");

TEST(OggPages, AWholeStreamPassesAndEveryDamageIsNamedWithItsPlace) {
  EXPECT_EQ(oggFramingProblem(tone), std::nullopt);
  std::string flipped = tone;
  // One flipped bit near the end leaves the page's opening mark alone, so the checksum has to
  // catch it.
  flipped[tone.size() - 10] ^= 0x10;
  std::string renamed = tone;
  renamed[0] = 'X';
  struct Case {
    std::string bytes;
    std::string problem;
  };
  const Case cases[] = {
      {flipped, "a damaged Ogg page at byte "},
      {renamed, "no Ogg page at byte 0"},
      {tone.substr(0, tone.size() - 1), "the file ends inside an Ogg page at byte "},
      {tone.substr(0, 20), "the file ends inside an Ogg page at byte 0"},
      {tone + "junk", "no Ogg page at byte " + std::to_string(tone.size())},
  };
  // Damage that goes unnoticed turns into "passed", which matches none of the expected openings.
  for (const Case& c : cases)
    EXPECT_THAT(oggFramingProblem(c.bytes).value_or("passed"), ::testing::StartsWith(c.problem));
}

TEST(OggPages, StreamsThatBrokeTheVorbisDecoderAreRefusedBeforeItSeesThem) {
  // Found by fuzz/sound_file_fuzz.cpp: the one crashed the decoder, the other made it leak.
  for (const char* file : {"crashed_the_vorbis_header_reader.ogg", "leaked_in_the_vorbis_setup.ogg"}) {
    const std::string bytes =
        testing_support::readFile(std::string(TOPPLE_SOURCE_DIR "/fuzz/corpus/sound_file/") + file);
    // An empty read would be refused as well, and the test would pass without trying the stream.
    ASSERT_FALSE(bytes.empty()) << file;
    EXPECT_THROW(decodeSound(bytes, file), SoundFileError) << file;
  }
}

}  // namespace
}  // namespace topple::audio
