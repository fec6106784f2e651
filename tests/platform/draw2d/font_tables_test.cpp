// Damaged fonts: each is refused with what is wrong before stb_truetype reads it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include <stb_truetype.h>

#include "platform/draw2d/font_atlas.h"
#include "support/temp_folder.h"

namespace topple::ui {
namespace {

using ::testing::HasSubstr;
using testing_support::TempFolder;

const std::filesystem::path fontFile = std::filesystem::path(TOPPLE_SOURCE_DIR) / "assets" / gameFontFile;

// The real font's bytes with fields changed in place, found as the library finds them.
class FontBytes {
 public:
  FontBytes() : bytes_(testing_support::readFile(fontFile)) {}

  // Font files store numbers with the high byte first. The result is 32 bits wide so that u32 can
  // shift it up by 16 without losing anything: the bytes 00 01 00 00 read as 0x00010000.
  std::uint32_t u16(std::size_t at) const { return byte(at) << 8 | byte(at + 1); }
  std::uint32_t u32(std::size_t at) const { return u16(at) << 16 | u16(at + 2); }
  // Only the low 16 bits are stored, since each cast to char drops what lies above its byte.
  void setU16(std::size_t at, std::uint32_t value) {
    bytes_[at] = static_cast<char>(value >> 8);
    bytes_[at + 1] = static_cast<char>(value);
  }
  void setU32(std::size_t at, std::uint32_t value) {
    setU16(at, value >> 16);
    setU16(at + 2, value & 0xffff);
  }
  // The directory record of a table: its offset is at +8, its length at +12.
  std::size_t record(const std::string& tag) const {
    // The number of tables is at byte 4 and their 16-byte records start at byte 12, so the third
    // record is at 12 + 16 * 2 = 44. An unknown tag throws, so a case cannot quietly damage the
    // wrong bytes.
    for (std::size_t i = 0; i < u16(4); ++i)
      if (bytes_.compare(12 + 16 * i, 4, tag) == 0) return 12 + 16 * i;
    throw std::logic_error("no table " + tag);
  }
  // The offset counts from the start of the file, so field positions can be added to it and used
  // as an index into bytes_.
  std::size_t table(const std::string& tag) const { return u32(record(tag) + 8); }
  // Where the outline of the character's glyph starts, and the glyph.
  std::pair<std::size_t, int> outline(char32_t c) const {
    stbtt_fontinfo info;
    // The library keeps a pointer into bytes_ and does not check offsets, so outline must be
    // called while the font is still intact. The cases below call it before they write anything.
    stbtt_InitFont(&info, reinterpret_cast<const unsigned char*>(bytes_.data()), 0);
    const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
    // The field at byte 50 of head gives the width of loca's entries: 1 means 32-bit byte offsets,
    // 0 means 16-bit entries holding half the offset. A short entry of 500 therefore stands for
    // byte 1000 of glyf.
    const bool longOffsets = u16(table("head") + 50) == 1;
    const std::size_t loca = table("loca");
    const std::size_t offset = longOffsets ? u32(loca + 4 * glyph) : 2 * u16(loca + 2 * glyph);
    return {table("glyf") + offset, glyph};
  }

  // Open to the cases because some of them shorten the file or overwrite a tag. Shortening leaves
  // the directory as it was, so its records then claim more than the file holds.
  std::string bytes_;

 private:
  // Where char is signed, a byte of 0xff would widen to 0xffffffff and spoil the shifts in u16,
  // hence the step through unsigned char.
  std::uint32_t byte(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
};

// Builds the atlas straight from bytes, with "font.ttf" serving only as the name that appears in
// the message. An empty result means the font was accepted.
std::string refusal(const std::string& bytes) {
  try {
    FontAtlas atlas(bytes, "font.ttf");
    return "";
  } catch (const std::runtime_error& e) {
    return e.what();
  }
}

// The control for the table below: the checks must not turn down the font before it is damaged.
TEST(FontTablesTest, TheRealFontIsTakenAsIs) { EXPECT_EQ(refusal(FontBytes().bytes_), ""); }

TEST(FontTablesTest, AnOffsetOrCountThatLeavesItsTableIsRefusedBeforeTheLibraryFollowsIt) {
  struct Case {
    const char* name;
    std::function<void(FontBytes&)> damage;
    std::string problem;
  };
  // The first four bytes declare the kind of font file, which is what the CFF and collection cases
  // change. A record's length at +12 is shortened to make reads leave the table while they are
  // still inside the file. The case without line height copies the ascent at hhea + 4 over the
  // descent at hhea + 6, and the line is the difference of the two, here 0.
  for (const Case& c : {
           Case{"truncated to 70%", [](FontBytes& f) { f.bytes_.resize(f.bytes_.size() * 7 / 10); },
                "the table glyf runs past the end of the file"},
           Case{"shorter than the directory", [](FontBytes& f) { f.bytes_.resize(8); },
                "shorter than a font's table directory"},
           Case{"too many tables", [](FontBytes& f) { f.setU16(4, 0xffff); },
                "its table directory of 65535 tables runs past the end of the file"},
           Case{"a table beyond the file", [](FontBytes& f) { f.setU32(f.record("hmtx") + 8, 0xfffffff0); },
                "the table hmtx runs past the end of the file"},
           Case{"CFF outlines", [](FontBytes& f) { f.setU32(0, 0x4f54544f); }, "CFF (OpenType), not TrueType"},
           Case{"a collection", [](FontBytes& f) { f.setU32(0, 0x74746366); }, "a font collection, not one font"},
           Case{"no glyf table", [](FontBytes& f) { f.bytes_.replace(f.record("glyf"), 4, "glyx"); }, "no glyf table"},
           Case{"a short head", [](FontBytes& f) { f.setU32(f.record("head") + 12, 40); },
                "the head table is read at byte"},
           Case{"an unknown loca format", [](FontBytes& f) { f.setU16(f.table("head") + 50, 7); },
                "its loca format 7 is neither 0 nor 1"},
           Case{"no line height", [](FontBytes& f) { f.setU16(f.table("hhea") + 6, f.u16(f.table("hhea") + 4)); },
                "its line is 0 font units tall, fewer than the 16 the atlas needs"},
           Case{"a line of a few units",
                [](FontBytes& f) {
                  f.setU16(f.table("hhea") + 4, 5);
                  // The descent is a signed 16-bit number, so 0xfffe is -2 and the line is 5 -
                  // (-2) = 7 units tall.
                  f.setU16(f.table("hhea") + 6, 0xfffe);
                },
                "its line is 7 font units tall, fewer than the 16 the atlas needs"},
           Case{"no long metrics", [](FontBytes& f) { f.setU16(f.table("hhea") + 34, 0); },
                "hhea gives no horizontal metrics"},
           Case{"a cmap subtable outside cmap",
                [](FontBytes& f) {
                  // The subtable count is at cmap + 2 and the 8-byte records start at cmap + 4,
                  // each with its offset in the second half, hence cmap + 8 + 8 * i. All of them
                  // are changed, so it does not matter which one the library would pick.
                  for (std::size_t i = 0; i < f.u16(f.table("cmap") + 2); ++i)
                    f.setU32(f.table("cmap") + 8 + 8 * i, 0x00fffff0);
                },
                "the cmap table is read at byte"},
           Case{"a format 4 search beyond its segments",
                [](FontBytes& f) {
                  for (std::size_t i = 0; i < f.u16(f.table("cmap") + 2); ++i) {
                    const std::size_t record = f.table("cmap") + 4 + 8 * i;
                    const std::size_t sub = f.table("cmap") + f.u32(record + 4);
                    // In a format 4 subtable, byte 12 holds the range shift, a distance in bytes
                    // that the library's binary search may add to its starting point. 0xfffe sends
                    // it 65534 bytes on.
                    if (f.u16(sub) == 4) f.setU16(sub + 12, 0xfffe);
                    else f.setU16(record, 1);  // the library skips Macintosh encodings
                  }
                },
                "the cmap table is read at byte"},
           Case{"a format 12 group count beyond its table",
                [](FontBytes& f) {
                  for (std::size_t i = 0; i < f.u16(f.table("cmap") + 2); ++i) {
                    const std::size_t sub = f.table("cmap") + f.u32(f.table("cmap") + 8 + 8 * i);
                    // The group count of a format 12 subtable is at byte 12. Groups take 12 bytes
                    // each, so this many would reach far beyond the table.
                    if (f.u16(sub) == 12) f.setU32(sub + 12, 0x7fffffff);
                  }
                },
                "the cmap table is read at byte"},
           Case{"fewer glyphs than the cmap names", [](FontBytes& f) { f.setU16(f.table("maxp") + 4, 3); }, "to glyph"},
           Case{"a glyf table too short for its outlines", [](FontBytes& f) { f.setU32(f.record("glyf") + 12, 100); },
                "lies outside the glyf table"},
           Case{"an outline whose points run out",
                [](FontBytes& f) {
                  const auto [at, glyph] = f.outline(U'A');
                  // After the 10-byte glyph header comes the last point number of each contour, 2
                  // bytes apiece, and the final entry sets the number of points. With two contours
                  // it is at + 12, and 0xfff0 there claims 65521 points, more than the outline has
                  // data for.
                  f.setU16(at + 10 + 2 * (f.u16(at) - 1), 0xfff0);
                },
                "is read at byte"},
           Case{"an outline box turned inside out",
                [](FontBytes& f) {
                  const auto [at, glyph] = f.outline(U'A');
                  // The header's box holds the left edge at +2 and the right edge at +6, so 1000
                  // against 10 puts left beyond right.
                  f.setU16(at + 2, 1000);
                  f.setU16(at + 6, 10);
                },
                "the box of glyph 36 is turned inside out"},
           Case{"a compound glyph made of itself",
                [](FontBytes& f) {
                  const auto [at, glyph] = f.outline(U'\u00c1');
                  // A compound glyph has a negative contour count, which reads as more than 0x7fff
                  // without a sign. A failed assertion leaves only this lambda, and the loop goes
                  // on with the font undamaged.
                  ASSERT_GT(f.u16(at), 0x7fffu) << "A with acute is no compound glyph";
                  // The first component's flags are at +10 and its glyph number at +12. Writing
                  // the glyph's own number there would make following the components endless.
                  f.setU16(at + 12, static_cast<std::uint32_t>(glyph));
                },
                "is made of itself or nests too deep"},
           Case{"a kerning lookup beyond GPOS", [](FontBytes& f) { f.setU32(f.record("GPOS") + 12, 12); },
                "the GPOS table is read at byte"},
       }) {
    // A fresh copy for each case, so that damage does not add up.
    FontBytes font;
    c.damage(font);
    const std::string said = refusal(font.bytes_);
    EXPECT_THAT(said, HasSubstr("font file 'font.ttf': ")) << c.name;
    // Matching a part of the message leaves out details such as the byte position, which would
    // change with the font file.
    EXPECT_THAT(said, HasSubstr(c.problem)) << c.name;
  }
}

TEST(FontTablesTest, AFontFileThatIsNoRegularFileIsRefusedWithoutWaiting) {
  TempFolder folder;
  // Reading /dev/zero never reaches an end and opening a FIFO can wait for a writer, so the kind
  // of file has to be settled before its contents are read.
  std::filesystem::create_symlink("/dev/zero", folder / "endless.ttf");
  ASSERT_EQ(::mkfifo((folder / "fifo.ttf").c_str(), 0600), 0);
  for (const auto& [name, problem] : {std::pair{"endless.ttf", "not a regular file (a device)"},
                                      std::pair{"fifo.ttf", "not a regular file (a FIFO)"}}) {
    try {
      FontAtlas atlas(folder / name);
      // ADD_FAILURE lets the loop carry on to the second file, where FAIL would leave the test.
      ADD_FAILURE() << name << " was read";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "font file '" + (folder / name).string() + "': cannot be read: " + problem);
    }
  }
}

}  // namespace
}  // namespace topple::ui
