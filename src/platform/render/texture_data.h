#pragma once

#include <cstdint>
#include <vector>

namespace topple::render {

// Pixels in memory, rows from the top, 8 bits per channel: 1 channel (a glyph atlas, coverage)
// or 4 (RGBA). Backends upload a texture once per stamp and reuse it while the stamp lasts, so
// a producer that changes the pixels gives the data a new stamp (newTextureStamp).
struct TextureData {
  int width = 0;
  int height = 0;
  int channels = 4;
  std::vector<std::uint8_t> pixels;
  std::uint64_t stamp = 0;
};

// A stamp no other texture has had in this process.
std::uint64_t newTextureStamp();

}  // namespace topple::render
