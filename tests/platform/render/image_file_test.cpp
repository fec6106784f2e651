#include "platform/render/image_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.h"

namespace topple::render {
namespace {

using testing_support::TempFolder;

TEST(ImageFile, PngRoundTripsRgbaAndCoverage) {
  const TempFolder folder;
  // Two rows of three pixels. Several have partial alpha with unrelated colour values, so
  // multiplying by alpha on the way would change the bytes.
  const TextureData rgba{
      3, 2, 4, {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4, 50, 60, 70, 80, 9, 9, 9, 9}, 1};
  writePng(rgba, folder / "rgba.png");
  const TextureData back = readImageFile(folder / "rgba.png");
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.channels, 4);
  EXPECT_EQ(back.pixels, rgba.pixels);
  // The image was written with stamp 1, but a reading gets a stamp of its own, different each
  // time.
  EXPECT_NE(back.stamp, 0u);
  EXPECT_NE(readImageFile(folder / "rgba.png").stamp, back.stamp) << "each reading is a new texture";

  const TextureData coverage{2, 1, 1, {0, 200}, 1};
  writePng(coverage, folder / "coverage.png");
  // Coverage is stored as grey: 200 comes back as red, green and blue 200 with full alpha, not as
  // alpha 200.
  EXPECT_EQ(readImageFile(folder / "coverage.png").pixels,
            (std::vector<std::uint8_t>{0, 0, 0, 255, 200, 200, 200, 255}));
}

TEST(ImageFile, ErrorsNameTheFileAndWhatIsWrongWithIt) {
  const TempFolder folder;
  testing_support::writeFile(folder / "notes.png", "these are no pixels");
  // Images of other formats stb_image reads, found by the texture fuzz target: a header of no
  // pixels at all, and a 16-byte one that stb's reader of the format reads far past.
  testing_support::writeFile(folder / "empty.ppm", "P6\n0 0\n255\n");
  testing_support::writeFile(folder / "overread.ppm", "P622\t2225\t222220");
  // A PNG whose image data chunk claims 1.8 GB: stb_image would reserve that much before finding
  // the bytes missing (the texture fuzz target's find).
  writePng({1, 1, 4, {1, 2, 3, 4}, 1}, folder / "claims.png");
  std::string claims = testing_support::readFile(folder / "claims.png");
  claims.replace(33, 4, std::string("\x6c\x00\x00\x00", 4));  // the length of the chunk after the 25-byte header chunk
  testing_support::writeFile(folder / "claims.png", claims);
  struct Case {
    std::filesystem::path path;
    const char* reason;
  };
  for (const Case& c : {Case{folder / "missing.png", "no such file"}, Case{folder.path(), "not a regular file"},
                        Case{folder / "notes.png", "not a PNG"}, Case{folder / "empty.ppm", "not a PNG"},
                        Case{folder / "overread.ppm", "not a PNG"},
                        Case{folder / "claims.png", "a chunk at byte 33 runs past the end"}}) {
    try {
      readImageFile(c.path);
      ADD_FAILURE() << c.path << " was read";
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.path.string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
}

TEST(ImageFile, WritingRefusesAnImpossibleImageOrPlace) {
  const TempFolder folder;
  const TextureData fine{1, 1, 4, {1, 2, 3, 4}, 1};
  // Two by two pixels of four channels need 16 bytes and only 4 are given, so writing must be
  // refused.
  const TextureData short_{2, 2, 4, {1, 2, 3, 4}, 1};
  struct Case {
    // A reference, so the images have to outlive the cases; the path is a copy.
    const TextureData& image;
    std::filesystem::path path;
  };
  for (const Case& c : {Case{fine, folder / "no-such-folder" / "x.png"}, Case{short_, folder / "short.png"}}) {
    try {
      writePng(c.image, c.path);
      ADD_FAILURE() << c.path << " was written";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.path.string()), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace topple::render
