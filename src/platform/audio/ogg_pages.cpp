/*
 * Walks a byte string page by page and reports the first place where a whole page with a matching
 * checksum does not stand. The fixed header gives the segment count, the segment table gives the
 * body's length, and the checksum is then taken over exactly that span before the walk moves to
 * the next page. Input with no bytes has no page to fail, so it passes.
 */
#include "platform/audio/ogg_pages.h"

#include <array>
#include <cstdint>

namespace topple::audio {
namespace {

constexpr std::size_t headerBytes = 27;  // up to the segment table
constexpr std::size_t checksumAt = 22;

// Ogg's CRC-32: polynomial 0x04C11DB7, most significant bit first, no reflection, start 0.
constexpr std::array<std::uint32_t, 256> crcTable = [] {
  // Entry i is the byte i pushed through eight shifts, so the checksum can take a whole byte per
  // step. Entry 1 comes out as the polynomial itself.
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t r = i << 24;
    for (int bit = 0; bit < 8; ++bit) r = r & 0x80000000u ? (r << 1) ^ 0x04C11DB7u : r << 1;
    table[i] = r;
  }
  return table;
}();

}  // namespace

std::uint32_t oggPageChecksum(std::string_view page) {
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < page.size(); ++i) {
    // The checksum's own four bytes count as zero.
    const auto byte = i >= checksumAt && i < checksumAt + 4 ? 0u : static_cast<unsigned char>(page[i]);
    crc = (crc << 8) ^ crcTable[((crc >> 24) ^ byte) & 0xFF];
  }
  return crc;
}

namespace {

std::uint32_t storedChecksum(std::string_view page) {
  std::uint32_t value = 0;
  // The lowest byte is stored first, so this reads backwards: B7 1D C1 04 gives 0x04C11DB7.
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(page[checksumAt + i]);
  return value;
}

}  // namespace

std::optional<std::string> oggFramingProblem(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const std::string where = " at byte " + std::to_string(at);
    if (bytes.substr(at, 4) != "OggS") return "no Ogg page" + where;
    if (bytes.size() - at < headerBytes) return "the file ends inside an Ogg page" + where;
    const std::size_t segments = static_cast<unsigned char>(bytes[at + headerBytes - 1]);
    // Must come before the sum below, which reads the whole segment table.
    if (bytes.size() - at < headerBytes + segments) return "the file ends inside an Ogg page" + where;
    std::size_t length = headerBytes + segments;
    // Each table byte is one segment's length: two segments of 255 and 10 make 27 + 2 + 265 = 294
    // bytes.
    for (std::size_t i = 0; i < segments; ++i) length += static_cast<unsigned char>(bytes[at + headerBytes + i]);
    if (bytes.size() - at < length) return "the file ends inside an Ogg page" + where;
    const std::string_view page = bytes.substr(at, length);
    if (oggPageChecksum(page) != storedChecksum(page)) return "a damaged Ogg page" + where + " (its checksum is wrong)";
    at += length;
  }
  return std::nullopt;
}

}  // namespace topple::audio
