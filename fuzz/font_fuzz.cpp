// The font reader on any bytes: an atlas baked, or the font refused with what is wrong. The
// checks before stb_truetype must leave it no read outside the bytes.
#include <stdexcept>
#include <string_view>

#include "platform/draw2d/font_atlas.h"

using namespace topple;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    ui::FontAtlas atlas(std::string_view(reinterpret_cast<const char*>(data), size), "fuzzed font");
  } catch (const std::runtime_error&) {
  }
  return 0;
}
