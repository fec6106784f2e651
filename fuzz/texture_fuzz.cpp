// The texture reader on any bytes: an image decoded whole within the size limit, or the bytes
// refused with what is wrong, never a crash or an allocation past the limit.
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "platform/render/image_file.h"

using namespace topple;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const render::TextureData image =
        render::decodeImage(std::string_view(reinterpret_cast<const char*>(data), size), "fuzzed.png");
    const bool withinLimit = image.width >= 1 && image.height >= 1 && image.width <= render::maxImageSide &&
                             image.height <= render::maxImageSide;
    const bool whole =
        image.channels == 4 && image.pixels.size() == static_cast<std::size_t>(image.width) * image.height * 4;
    if (!withinLimit || !whole) std::abort();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
