/*
 * Rehearses the reads stb_truetype makes when it bakes and kerns the given characters, and reports
 * the first thing that would go wrong. Table checks each value read against the bounds of its own
 * table or glyph and throws a Fault, which fontTablesProblem turns into its result. FontWalk must
 * go in order: the directory yields the tables, the header yields the counts and formats, the cmap
 * yields glyph numbers, and only then can metrics, outlines and kerning be followed. The values
 * themselves are mostly dropped, as what matters is that they could be read.
 */
#include "platform/draw2d/font_tables.h"

#include <cstdint>
#include <map>
#include <set>

namespace topple::ui {
namespace {

// The first fault found; the walk stops there.
struct Fault {
  std::string message;
};

// One table of the font, every read checked to stay inside it. Offsets are from the start of
// the file, as the library computes them.
class Table {
 public:
  // The bounds must already lie inside the font: checked() compares against them alone, and byte()
  // indexes without a check of its own.
  Table(std::string_view font, std::string name, std::uint64_t start, std::uint64_t end)
      : font_(font), name_(std::move(name)), start_(start), end_(end) {}

  std::uint64_t start() const { return start_; }
  std::uint64_t end() const { return end_; }
  const std::string& name() const { return name_; }

  std::uint8_t u8(std::uint64_t at) const { return static_cast<std::uint8_t>(font_[checked(at, 1)]); }
  std::uint16_t u16(std::uint64_t at) const {
    // Multi-byte values are big-endian, and both bytes are checked before either is read.
    const std::uint64_t i = checked(at, 2);
    return static_cast<std::uint16_t>(byte(i) << 8 | byte(i + 1));
  }
  std::int16_t i16(std::uint64_t at) const { return static_cast<std::int16_t>(u16(at)); }
  std::uint32_t u32(std::uint64_t at) const {
    return static_cast<std::uint32_t>(u16(at)) << 16 | static_cast<std::uint32_t>(u16(at + 2));
  }

 private:
  unsigned byte(std::uint64_t i) const { return static_cast<unsigned char>(font_[i]); }
  std::uint64_t checked(std::uint64_t at, std::uint64_t size) const {
    // The last test catches an offset so large that adding the size wraps around. With bounds 100
    // to 110, a two-byte read at 108 passes, while one at 109 would end at 111 and throws.
    if (at < start_ || at + size > end_ || at + size < at)
      throw Fault{"the " + name_ + " table is read at byte " + std::to_string(at) + ", outside it (bytes " +
                  std::to_string(start_) + " to " + std::to_string(end_) + ")"};
    return at;
  }

  std::string_view font_;
  std::string name_;
  std::uint64_t start_;
  std::uint64_t end_;
};

constexpr std::uint32_t trueTypeOutlines = 0x00010000;
constexpr std::uint32_t appleTrueType = 0x74727565;  // "true"
// Compound glyphs nest a few levels in real fonts; deeper nesting is damage, and the library
// follows it by recursion.
constexpr int maxCompoundDepth = 8;
// Far above any glyph's outline (the shipped font's largest has 59 vertices); each one is
// memory and time the library spends.
constexpr std::uint64_t maxGlyphVertices = 4096;
// The library scales outlines by the baked height over the line's height in font units; a line
// of a few units would make every curve thousands of pixels long to flatten. Real fonts have
// 1000 to 4096 units an em (the shipped one's line is 2384).
constexpr int minLineUnits = 16;

class FontWalk {
 public:
  // The directory belongs to no table, so it is read through one that spans the whole file.
  explicit FontWalk(std::string_view font) : font_(font), file_(font, "file", 0, font.size()) {}

  void run(const FontUse& use) {
    readDirectory();
    const Table head = table("head", true);
    const Table hhea = table("hhea", true);
    const Table maxp = table("maxp", true);
    hmtx_ = table("hmtx", true);
    loca_ = table("loca", true);
    glyf_ = table("glyf", true);
    readHeader(head, hhea, maxp);
    indexMap_ = cmapSubtable(table("cmap", true));
    for (const char32_t c : use.drawn) {
      // topGlyph comes first because checkMetrics relies on its answer being a glyph the font has.
      // The outline is walked from depth 0, and compound parts count up from there.
      const std::uint32_t glyph = topGlyph(c);
      checkMetrics(glyph);
      checkBox(glyph);
      vertices(glyph, 0);
    }
    checkKerning(use.kerned);
  }

 private:
  void readDirectory() {
    if (font_.size() < 12) throw Fault{"shorter than a font's table directory"};
    const std::uint32_t version = file_.u32(0);
    if (version == 0x4f54544f) throw Fault{"its outlines are CFF (OpenType), not TrueType"};
    if (version == 0x74746366) throw Fault{"a font collection, not one font"};
    if (version != trueTypeOutlines && version != appleTrueType) throw Fault{"not a TrueType font"};
    const std::uint16_t count = file_.u16(4);
    // The header takes 12 bytes and each table record 16, so 10 tables need 172 bytes. Past this
    // test the records can be read, and their tags cut out, without leaving the file.
    if (12 + 16 * static_cast<std::uint64_t>(count) > font_.size())
      throw Fault{"its table directory of " + std::to_string(count) + " tables runs past the end of the file"};
    for (std::uint16_t i = 0; i < count; ++i) {
      const std::uint64_t record = 12 + 16 * static_cast<std::uint64_t>(i);
      const std::string tag(font_.substr(record, 4));
      const std::uint64_t start = file_.u32(record + 8);
      // Both terms are 32-bit values summed in 64 bits, so a huge length cannot wrap round to a
      // small end.
      const std::uint64_t end = start + file_.u32(record + 12);
      if (end > font_.size()) throw Fault{"the table " + tag + " runs past the end of the file"};
      // The library takes the first table of a name.
      tables_.emplace(tag, Table(font_, tag, start, end));
    }
  }

  Table table(const std::string& tag, bool required) const {
    const auto found = tables_.find(tag);
    // The library takes a table at offset 0 for a missing one.
    if (found == tables_.end() || found->second.start() == 0) {
      if (required) throw Fault{"no " + tag + " table"};
      // An absent optional table comes back empty and starting at 0. Callers test start() for 0
      // before reading, and a read from it would throw.
      return Table(font_, tag, 0, 0);
    }
    return found->second;
  }

  void readHeader(const Table& head, const Table& hhea, const Table& maxp) {
    locaFormat_ = head.u16(head.start() + 50);
    if (locaFormat_ > 1) throw Fault{"its loca format " + std::to_string(locaFormat_) + " is neither 0 nor 1"};
    glyphCount_ = maxp.u16(maxp.start() + 4);
    const std::int16_t ascent = hhea.i16(hhea.start() + 4);
    const std::int16_t descent = hhea.i16(hhea.start() + 6);
    // The line gap is read for its bounds check alone; the atlas asks the library for it together
    // with the ascent and descent.
    hhea.i16(hhea.start() + 8);
    // Descent is normally negative, so subtracting it adds: 800 and -200 give a line of 1000
    // units. The subtraction is done in int and cannot overflow 16 bits.
    const int line = ascent - descent;
    if (line < minLineUnits)
      throw Fault{"its line is " + std::to_string(line) + " font units tall, fewer than the " +
                  std::to_string(minLineUnits) + " the atlas needs"};
    longMetrics_ = hhea.u16(hhea.start() + 34);
    // checkMetrics reads the entry at longMetrics_ - 1, which needs at least one entry to exist.
    if (longMetrics_ == 0) throw Fault{"hhea gives no horizontal metrics"};
  }

  // The encoding subtable the library settles on: the last Unicode one.
  std::uint64_t cmapSubtable(const Table& cmap) {
    // Kept for glyphOf, which reads through it after this method has returned.
    cmap_ = cmap;
    std::uint64_t chosen = 0;
    const std::uint16_t count = cmap.u16(cmap.start() + 2);
    for (std::uint16_t i = 0; i < count; ++i) {
      const std::uint64_t record = cmap.start() + 4 + 8 * static_cast<std::uint64_t>(i);
      const std::uint16_t platform = cmap.u16(record);
      const std::uint16_t encoding = cmap.u16(record + 2);
      // A later match replaces an earlier one, so the order of the records decides.
      if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
        chosen = cmap.start() + cmap.u32(record + 4);
    }
    // Zero can stand for "none" because table() refuses a cmap at offset 0, so a chosen subtable
    // starts above it.
    if (chosen == 0) throw Fault{"its cmap has no Unicode encoding"};
    return chosen;
  }

  // The glyph the library finds for a character; one the font does not have is refused, as the
  // library would read its metrics beyond the hmtx table.
  std::uint32_t topGlyph(char32_t c) const {
    // A character the cmap lacks becomes glyph 0, which is then checked like any other glyph.
    const std::uint32_t glyph = glyphOf(c);
    if (glyph >= glyphCount_)
      throw Fault{"its cmap maps character " + std::to_string(c) + " to glyph " + std::to_string(glyph) +
                  ", beyond its " + std::to_string(glyphCount_) + " glyphs"};
    return glyph;
  }

  // Looks the character up the way its subtable's format lays it out, giving 0 for one that is not
  // mapped. The result is not compared with the glyph count; topGlyph does that.
  std::uint32_t glyphOf(char32_t c) const {
    const Table& t = cmap_;
    const std::uint64_t at = indexMap_;
    const std::uint16_t format = t.u16(at);
    if (format == 0) {
      const std::int64_t bytes = t.u16(at + 2);
      // The length includes 6 bytes of header, so 262 bytes cover characters 0 to 255. The
      // arithmetic is signed so that a length below 6 goes negative and matches no character.
      return static_cast<std::int64_t>(c) < bytes - 6 ? t.u8(at + 6 + c) : 0;
    }
    if (format == 6) {
      const std::uint32_t first = t.u16(at + 6);
      const std::uint32_t count = t.u16(at + 8);
      // With first 32 and count 95, 'A' (65) is entry 33, read 66 bytes into the array.
      return c >= first && c < first + count ? t.u16(at + 10 + (c - first) * 2) : 0;
    }
    if (format == 4) return segmentGlyph(c);
    if (format == 12 || format == 13) return groupGlyph(c, format);
    throw Fault{"its cmap subtable has format " + std::to_string(format) + ", which the library does not read"};
  }

  // The library's binary search over format 4 segments, read for read.
  std::uint32_t segmentGlyph(char32_t c) const {
    const Table& t = cmap_;
    const std::uint64_t at = indexMap_;
    // The header stores these byte counts doubled, so they are halved here to count segments and
    // doubled again when they become offsets.
    const std::uint32_t segments = t.u16(at + 6) >> 1;
    std::uint32_t searchRange = t.u16(at + 8) >> 1;
    std::uint32_t entrySelector = t.u16(at + 10);
    const std::uint32_t rangeShift = t.u16(at + 12) >> 1;
    const std::uint64_t endCount = at + 14;
    std::uint64_t search = endCount;
    if (c > 0xffff) return 0;
    if (c >= t.u16(search + rangeShift * 2)) search += rangeShift * 2;
    // The search stands one entry before the candidates, so that stepping forward after the loop
    // lands on the first segment whose end is not below c. With ends 0x7e, 0xff, 0x2000 and
    // 0xffff, character 0xe9 is not above 0xff, then is above 0x7e, and ends on segment 1.
    search -= 2;
    for (; entrySelector != 0; --entrySelector) {
      searchRange >>= 1;
      if (c > t.u16(search + searchRange * 2)) search += searchRange * 2;
    }
    search += 2;
    const std::uint64_t item = static_cast<std::uint16_t>((search - endCount) >> 1);
    // The arrays follow one another: ends, two spare bytes, starts, deltas, then range offsets,
    // each two bytes a segment. That is where the extra 2 and the multiples of segments come from.
    const std::uint32_t start = t.u16(at + 14 + segments * 2 + 2 + 2 * item);
    const std::uint32_t last = t.u16(endCount + 2 * item);
    if (c < start || c > last) return 0;
    const std::uint32_t offset = t.u16(at + 14 + segments * 6 + 2 + 2 * item);
    // The sum is taken modulo 65536, so a delta may point backwards: character 65 with delta -29
    // is glyph 36.
    if (offset == 0) return static_cast<std::uint16_t>(c + t.i16(at + 14 + segments * 4 + 2 + 2 * item));
    // The offset counts from the position of its own entry in the range offset array, so that
    // position is added back.
    return t.u16(offset + (c - start) * 2 + at + 14 + segments * 6 + 2 + 2 * item);
  }

  std::uint32_t groupGlyph(char32_t c, std::uint16_t format) const {
    const Table& t = cmap_;
    const std::uint64_t at = indexMap_;
    std::int64_t low = 0;
    // A count with its top bit set turns negative, so the loop does not run and the character is
    // unmapped.
    std::int64_t high = static_cast<std::int32_t>(t.u32(at + 12));
    while (low < high) {
      const std::int64_t mid = low + ((high - low) >> 1);
      const std::uint32_t startChar = t.u32(at + 16 + mid * 12);
      const std::uint32_t endChar = t.u32(at + 16 + mid * 12 + 4);
      if (c < startChar) high = mid;
      else if (c > endChar) low = mid + 1;
      else {
        const std::uint32_t startGlyph = t.u32(at + 16 + mid * 12 + 8);
        // Format 12 numbers glyphs onwards through the group: with 0x20 starting at glyph 3, 0x41
        // is glyph 36. Format 13 gives the whole group one glyph.
        return format == 12 ? startGlyph + (c - startChar) : startGlyph;
      }
    }
    return 0;
  }

  void checkMetrics(std::uint32_t glyph) const {
    const std::uint64_t base = hmtx_.start();
    // The first longMetrics_ glyphs have four-byte entries. Later ones share the last entry's
    // advance and have a two-byte bearing after the entries: with 3 entries, glyph 5 reads at
    // offsets 8 and 16.
    if (glyph < longMetrics_) hmtx_.u32(base + 4 * static_cast<std::uint64_t>(glyph));
    else {
      hmtx_.i16(base + 4 * (static_cast<std::uint64_t>(longMetrics_) - 1));
      hmtx_.i16(base + 4 * static_cast<std::uint64_t>(longMetrics_) + 2 * (glyph - longMetrics_));
    }
  }

  // The atlas packs each glyph in a rectangle of its box's size; an inverted box would be a
  // negative size, which the packer does not survive.
  void checkBox(std::uint32_t glyph) const {
    const std::optional<Table> g = outline(glyph);
    // A glyph without an outline, as a space usually is, has no box to check.
    if (!g) return;
    if (g->i16(g->start() + 2) > g->i16(g->start() + 6) || g->i16(g->start() + 4) > g->i16(g->start() + 8))
      throw Fault{"the box of glyph " + std::to_string(glyph) + " is turned inside out"};
  }

  // The glyph's outline in glyf, [first, end); nothing for an empty glyph or one the font lacks.
  std::optional<Table> outline(std::uint32_t glyph) const {
    // A compound glyph may name a part the font lacks; it counts as empty here instead of being
    // refused.
    if (glyph >= glyphCount_) return std::nullopt;
    std::uint64_t first = 0;
    std::uint64_t end = 0;
    if (locaFormat_ == 0) {
      // The short format stores half the offset: entries 100 and 130 mean bytes 200 to 260. Both
      // formats also read the entry after the glyph's, so the table needs one more entry than
      // there are glyphs.
      first = 2 * static_cast<std::uint64_t>(loca_.u16(loca_.start() + glyph * 2));
      end = 2 * static_cast<std::uint64_t>(loca_.u16(loca_.start() + glyph * 2 + 2));
    } else {
      first = loca_.u32(loca_.start() + glyph * 4);
      end = loca_.u32(loca_.start() + glyph * 4 + 4);
    }
    if (first == end) return std::nullopt;
    if (first > end || glyf_.start() + end > glyf_.end())
      throw Fault{"the outline of glyph " + std::to_string(glyph) + " lies outside the glyf table"};
    // The new table ends with this glyph, so a read that runs on into the next glyph's data is a
    // fault as well.
    return Table(font_, "glyph " + std::to_string(glyph), glyf_.start() + first, glyf_.start() + end);
  }

  // How many vertices the library makes of the glyph's outline, reading it as the library does.
  std::uint64_t vertices(std::uint32_t glyph, int depth) {
    // Parts are shared by many compounds, so each glyph is walked once. A count is stored only
    // when its walk is finished, which leaves a glyph that contains itself to be caught by open_.
    if (const auto known = vertexCounts_.find(glyph); known != vertexCounts_.end()) return known->second;
    const std::optional<Table> g = outline(glyph);
    if (!g) return 0;
    const std::int16_t contours = g->i16(g->start());
    // The four box values are read just to check that they are there.
    for (int corner = 2; corner <= 8; corner += 2) g->i16(g->start() + static_cast<unsigned>(corner));
    std::uint64_t count = 0;
    // A glyph of zero contours falls through both branches and makes no vertices.
    if (contours > 0) count = simpleVertices(*g, static_cast<std::uint64_t>(contours));
    else if (contours < 0) count = compoundVertices(*g, glyph, depth);
    if (count > maxGlyphVertices) throw Fault{"glyph " + std::to_string(glyph) + " has too many points"};
    vertexCounts_.emplace(glyph, count);
    return count;
  }

  std::uint64_t simpleVertices(const Table& g, std::uint64_t contours) const {
    // After the 10-byte header come the contours' end points, the instruction length, the
    // instructions, the flags and the coordinates. With 2 contours the length is at 14 and the
    // flags start at 16 plus that length.
    const std::uint64_t endPoints = g.start() + 10;
    const std::uint64_t instructions = g.u16(endPoints + contours * 2);
    std::uint64_t points = endPoints + contours * 2 + 2 + instructions;
    // End points are indices, so the last one plus one is the number of points. Being 16-bit, it
    // keeps n at 65536 or below.
    const std::uint64_t n = 1 + static_cast<std::uint64_t>(g.u16(endPoints + contours * 2 - 2));
    std::vector<std::uint8_t> flags(n);
    std::uint8_t flag = 0;
    for (std::uint64_t i = 0, repeat = 0; i < n; ++i) {
      if (repeat == 0) {
        flag = g.u8(points++);
        // Bit 8 says the next byte holds how many further points share this flag: a repeat of 3
        // covers four points with two bytes.
        if (flag & 8) repeat = g.u8(points++);
      } else {
        --repeat;
      }
      flags[i] = flag;
    }
    // All x coordinates are stored before the first y, hence one pass over the flags for each axis
    // with its own pair of bits.
    for (const auto& [shortBit, sameBit] : {std::pair{2, 16}, std::pair{4, 32}})
      for (const std::uint8_t f : flags) {
        // A short coordinate takes one byte. Otherwise it takes two, or none when the same bit
        // says it repeats the previous value.
        if (f & shortBit) g.u8(points++);
        else if (!(f & sameBit)) points += 2, g.u16(points - 2);
      }
    return convertedVertices(g, endPoints, flags, n + 2 * contours);
  }

  // The library turns points into vertices in place, in an array of `room`; more would write
  // past it, and an off-curve start point reads the point after it.
  std::uint64_t convertedVertices(const Table& g, std::uint64_t endPoints, const std::vector<std::uint8_t>& flags,
                                  std::uint64_t room) const {
    const std::uint64_t n = flags.size();
    std::uint64_t made = 0;
    std::uint64_t nextMove = 0;
    std::uint64_t contour = 0;
    bool wasOff = false;
    bool startOff = false;
    // Closing a contour draws back to its start. That takes one vertex, or two when both the start
    // and the last point are off the curve, as a curve has to end between them.
    const auto close = [&] { made += startOff ? (wasOff ? 2 : 1) : 1; };
    for (std::uint64_t i = 0; i < n; ++i) {
      const bool off = !(flags[i] & 1);
      if (nextMove == i) {
        if (i != 0) close();
        startOff = off;
        if (startOff) {
          if (i + 1 >= n) throw Fault{"the last contour of " + g.name() + " starts off the curve with no point after"};
          // An on-curve second point serves as the start and is used up here. Otherwise the start
          // is the midpoint of the two, and the second point is still to be visited.
          if (flags[i + 1] & 1) ++i;
        }
        ++made;
        wasOff = false;
        // An end point is the contour's last index, so the next contour starts one after it.
        nextMove = 1 + static_cast<std::uint64_t>(g.u16(endPoints + contour * 2));
        ++contour;
      } else if (off) {
        // Two off-curve points in a row imply a point between them, which ends the first one's
        // curve. A single off-curve point makes nothing until the next point arrives.
        if (wasOff) ++made;
        wasOff = true;
      } else {
        ++made;
        wasOff = false;
      }
    }
    close();
    // A square of four on-curve points makes one move, three lines and one closing line: 5
    // vertices in a room of 4 + 2 = 6.
    if (made > room) throw Fault{"the contours of " + g.name() + " do not match its points"};
    return made;
  }

  std::uint64_t compoundVertices(const Table& g, std::uint32_t glyph, int depth) {
    // open_ holds the compounds on the path down to this one, so a failed insert means the glyph
    // is being built from itself.
    if (depth >= maxCompoundDepth || !open_.insert(glyph).second)
      throw Fault{"glyph " + std::to_string(glyph) + " is made of itself or nests too deep"};
    std::uint64_t count = 0;
    std::uint64_t at = g.start() + 10;
    for (bool more = true; more;) {
      const std::uint16_t flags = g.u16(at);
      const std::uint16_t part = g.u16(at + 2);
      at += 4;
      if (!(flags & 2)) throw Fault{g.name() + " places a part by point numbers, which the library does not read"};
      // The two offsets are words or bytes, and then one, two or four scale values of two bytes
      // may follow. Flags 1, 2 and 8 together make a record of 4 + 4 + 2 = 10 bytes.
      at += (flags & 1) ? 4 : 2;
      if (flags & 8) at += 2;
      else if (flags & 64) at += 4;
      else if (flags & 128) at += 8;
      // Reading the last byte of the record proves that the skipped offsets and scales are inside
      // the glyph too.
      g.u8(at - 1);
      count += vertices(part, depth + 1);
      // Tested after each part, so a long list of parts stops at the limit instead of being walked
      // to its end.
      if (count > maxGlyphVertices) throw Fault{"glyph " + std::to_string(glyph) + " has too many points"};
      more = flags & 32;
    }
    // Only the current path counts as open; the same glyph may appear again in another branch.
    open_.erase(glyph);
    return count;
  }

  void checkKerning(const std::vector<char32_t>& kerned) const {
    const Table gpos = table("GPOS", false);
    const Table kern = table("kern", false);
    // Without either table there is no pair to look up.
    if (gpos.start() == 0 && kern.start() == 0) return;
    std::vector<std::uint32_t> glyphs;
    for (const char32_t c : kerned) glyphs.push_back(glyphOf(c));
    // Pairs are ordered, so both "AV" and "VA" are walked. The atlas's 95 ASCII characters make
    // 9025 lookups.
    for (const std::uint32_t left : glyphs)
      for (const std::uint32_t right : glyphs) {
        // The kern table is consulted only in a font without GPOS, even if GPOS has nothing for
        // the pair.
        if (gpos.start() != 0) gposPair(gpos, left, right);
        else kernPair(kern, left, right);
      }
  }

  static void kernPair(const Table& t, std::uint32_t left, std::uint32_t right) {
    const std::uint64_t at = t.start();
    if (t.u16(at + 2) < 1 || t.u16(at + 8) != 1) return;
    std::int64_t l = 0;
    std::int64_t r = static_cast<std::int64_t>(t.u16(at + 10)) - 1;
    // Pairs are sorted by left glyph and then right, so both fit one 32-bit key: glyphs 36 and 57
    // give 36 * 65536 + 57 = 2359353. Records are six bytes, the key and then the two-byte value.
    const std::uint32_t needle = left << 16 | right;
    while (l <= r) {
      const std::int64_t m = (l + r) >> 1;
      const std::uint32_t straw = t.u32(at + 18 + static_cast<std::uint64_t>(m) * 6);
      if (needle < straw) r = m - 1;
      else if (needle > straw) l = m + 1;
      else return void(t.i16(at + 22 + static_cast<std::uint64_t>(m) * 6));
    }
  }

  // Finds the glyph's position in a sorted coverage table by binary search; -1 means it is not
  // covered or the format is unknown. That position later picks the glyph's pair set.
  static std::int64_t coverageIndex(const Table& t, std::uint64_t coverage, std::uint32_t glyph) {
    const std::uint16_t format = t.u16(coverage);
    if (format != 1 && format != 2) return -1;
    std::int64_t l = 0;
    std::int64_t r = static_cast<std::int64_t>(t.u16(coverage + 2)) - 1;
    while (l <= r) {
      const std::int64_t m = (l + r) >> 1;
      if (format == 1) {
        const std::uint32_t id = t.u16(coverage + 4 + 2 * static_cast<std::uint64_t>(m));
        if (glyph < id) r = m - 1;
        else if (glyph > id) l = m + 1;
        else return m;
      } else {
        const std::uint64_t record = coverage + 4 + 6 * static_cast<std::uint64_t>(m);
        const std::uint32_t first = t.u16(record);
        const std::uint32_t last = t.u16(record + 2);
        if (glyph < first) r = m - 1;
        else if (glyph > last) l = m + 1;
        else return static_cast<std::int64_t>(t.u16(record + 4)) + glyph - first;
      }
    }
    return -1;
  }

  // A glyph that no entry lists belongs to class 0, which is a real class with kerning values of
  // its own. Only an unknown format gives -1, which classPair turns away.
  static std::int64_t glyphClass(const Table& t, std::uint64_t classes, std::uint32_t glyph) {
    const std::uint16_t format = t.u16(classes);
    if (format == 1) {
      const std::uint32_t first = t.u16(classes + 2);
      const std::uint32_t count = t.u16(classes + 4);
      return glyph >= first && glyph < first + count ? t.u16(classes + 6 + 2 * (glyph - first)) : 0;
    }
    if (format != 2) return -1;
    std::int64_t l = 0;
    std::int64_t r = static_cast<std::int64_t>(t.u16(classes + 2)) - 1;
    while (l <= r) {
      const std::int64_t m = (l + r) >> 1;
      const std::uint64_t record = classes + 4 + 6 * static_cast<std::uint64_t>(m);
      if (glyph < t.u16(record)) r = m - 1;
      else if (glyph > t.u16(record + 2)) l = m + 1;
      else return t.u16(record + 4);
    }
    return 0;
  }

  // The library's walk of the pair adjustment lookups, read for read.
  static void gposPair(const Table& t, std::uint32_t left, std::uint32_t right) {
    const std::uint64_t data = t.start();
    if (t.u16(data) != 1 || t.u16(data + 2) != 0) return;
    // Offsets are relative to the structure that holds them: the list to the table, a lookup to
    // the list, a subtable to its lookup.
    const std::uint64_t lookupList = data + t.u16(data + 8);
    const std::uint16_t lookups = t.u16(lookupList);
    for (std::uint64_t i = 0; i < lookups; ++i) {
      const std::uint64_t lookup = lookupList + t.u16(lookupList + 2 + 2 * i);
      const std::uint16_t type = t.u16(lookup);
      const std::uint16_t subtables = t.u16(lookup + 4);
      if (type != 2) continue;
      for (std::uint64_t s = 0; s < subtables; ++s) {
        const std::uint64_t table = lookup + t.u16(lookup + 6 + 2 * s);
        const std::uint16_t format = t.u16(table);
        const std::int64_t covered = coverageIndex(t, table + t.u16(table + 2), left);
        // Not covering the left glyph is the one outcome here that moves on to the next subtable
        // before its format is looked at.
        if (covered == -1) continue;
        if (format != 1 && format != 2) return;
        // This pair of formats means one two-byte value for the left glyph and none for the right.
        // The fixed record sizes in pairSet and classPair depend on it.
        if (t.u16(table + 4) != 4 || t.u16(table + 6) != 0) return;
        // A class subtable that covers the left glyph ends the walk, whether or not it holds a
        // value for the pair.
        if (format == 2) return classPair(t, table, left, right);
        if (pairSet(t, table, static_cast<std::uint64_t>(covered), right)) return;
      }
    }
  }

  // Whether the walk ends here: a pair found, or a coverage beyond the pair sets; the library
  // goes on to the next subtable otherwise.
  static bool pairSet(const Table& t, std::uint64_t table, std::uint64_t covered, std::uint32_t right) {
    const std::uint16_t pairSets = t.u16(table + 8);
    // These reads come before the range test on purpose of order: an index beyond the pair sets
    // still has its reads checked.
    const std::uint64_t values = table + t.u16(table + 10 + 2 * covered);
    const std::uint16_t count = t.u16(values);
    if (covered >= pairSets) return true;
    std::int64_t l = 0;
    std::int64_t r = static_cast<std::int64_t>(count) - 1;
    while (l <= r) {
      const std::int64_t m = (l + r) >> 1;
      // A pair set is a two-byte count and then four-byte records, the second glyph and its value,
      // sorted by glyph.
      const std::uint64_t pair = values + 2 + 4 * static_cast<std::uint64_t>(m);
      const std::uint32_t second = t.u16(pair);
      if (right < second) r = m - 1;
      else if (right > second) l = m + 1;
      else return t.i16(pair + 2), true;
    }
    return false;
  }

  static void classPair(const Table& t, std::uint64_t table, std::uint32_t left, std::uint32_t right) {
    const std::int64_t leftClass = glyphClass(t, table + t.u16(table + 8), left);
    const std::int64_t rightClass = glyphClass(t, table + t.u16(table + 10), right);
    const std::int64_t leftClasses = t.u16(table + 12);
    const std::int64_t rightClasses = t.u16(table + 14);
    if (leftClass < 0 || leftClass >= leftClasses || rightClass < 0 || rightClass >= rightClasses) return;
    // The values form a matrix with a row for each left class. Left class 2 and right class 3 of 5
    // is value 13, at 16 + 26 = 42 bytes into the subtable.
    t.i16(table + 16 + 2 * static_cast<std::uint64_t>(leftClass * rightClasses) +
          2 * static_cast<std::uint64_t>(rightClass));
  }

  // Must stay declared before the tables below, whose initializers use it.
  std::string_view font_;
  Table file_;
  std::map<std::string, Table> tables_;
  // These four are empty until run() fills them, so a read made too early would throw.
  Table cmap_{font_, "cmap", 0, 0};
  Table hmtx_{font_, "hmtx", 0, 0};
  Table loca_{font_, "loca", 0, 0};
  Table glyf_{font_, "glyf", 0, 0};
  // Where the chosen cmap subtable starts, counted from the start of the file.
  std::uint64_t indexMap_ = 0;
  std::uint16_t locaFormat_ = 0;
  std::uint32_t glyphCount_ = 0;
  std::uint32_t longMetrics_ = 0;
  std::map<std::uint32_t, std::uint64_t> vertexCounts_;
  std::set<std::uint32_t> open_;
};

}  // namespace

// Only a Fault becomes a message; other exceptions, such as running out of memory, pass through to
// the caller. The message leaves out the file, which the atlas puts in front.
std::optional<std::string> fontTablesProblem(std::string_view font, const FontUse& use) {
  try {
    FontWalk(font).run(use);
    return std::nullopt;
  } catch (const Fault& fault) {
    return fault.message;
  }
}

}  // namespace topple::ui
