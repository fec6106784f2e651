#include "platform/render/image_file.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/base/bounded_file.h"
#include "platform/engine/output_file.h"

namespace topple::render {
namespace {

std::runtime_error fileError(const std::filesystem::path& path, const std::string& what) {
  return std::runtime_error("image file '" + path.string() + "': " + what);
}

// The eight bytes every PNG file begins with.
constexpr std::string_view pngSignature("\x89PNG\r\n\x1a\n", 8);

// Walks the chunks (length, type, data, check value) from the signature to the end chunk: one
// that claims more bytes than are left is named, as stb_image would reserve the claimed size
// before finding the bytes missing (a 4 KB file made it ask for 2 GB).
std::optional<std::string> chunkPastTheEnd(std::string_view bytes) {
  std::size_t at = pngSignature.size();
  while (at + 8 <= bytes.size()) {
    const auto byte = [&](std::size_t i) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    const std::uint32_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    if (length > bytes.size() - at - 8) return "a chunk at byte " + std::to_string(at) + " runs past the end";
    if (bytes.substr(at + 4, 4) == "IEND") return std::nullopt;
    at += 12 + static_cast<std::size_t>(length);
  }
  return std::nullopt;
}

}  // namespace

void writePng(const TextureData& image, const std::filesystem::path& path) {
  const std::size_t expected = static_cast<std::size_t>(std::max(image.width, 0)) *
                               static_cast<std::size_t>(std::max(image.height, 0)) *
                               static_cast<std::size_t>(image.channels);
  if (image.width <= 0 || image.height <= 0 || (image.channels != 1 && image.channels != 4) ||
      image.pixels.size() != expected)
    throw fileError(path, "cannot write a " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                              " image of " + std::to_string(image.channels) + " channel(s) from " +
                              std::to_string(image.pixels.size()) + " bytes");
  // Encoded in memory, so that the file is written as every output is: a regular file only, and
  // any failure to write reported (stb's own writer says nothing of a full disk).
  std::string png;
  const auto append = [](void* to, void* data, int size) {
    static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (stbi_write_png_to_func(append, &png, image.width, image.height, image.channels, image.pixels.data(),
                             image.width * image.channels) == 0)
    throw fileError(path, "cannot be encoded");
  if (const auto problem = writeWholeFile(path, png)) throw fileError(path, "cannot be written: " + *problem);
}

TextureData decodeImage(std::string_view bytes, const std::filesystem::path& path) {
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());  // the bounded reader keeps it far below INT_MAX
  int width = 0, height = 0, channels = 0;
  // Only PNG reaches stb_image: its readers of other formats trust their headers (a 16-byte PNM
  // file had it read far past the bytes), and the game's textures are all PNG.
  if (!bytes.starts_with(pngSignature)) throw fileError(path, "not a PNG (it lacks the PNG signature)");
  if (const auto problem = chunkPastTheEnd(bytes)) throw fileError(path, "a damaged PNG: " + *problem);
  if (stbi_info_from_memory(data, size, &width, &height, &channels) == 0)
    throw fileError(path, std::string("not an image stb_image reads (") + stbi_failure_reason() + ")");
  // Refused from the header alone: decoding first would cost the memory the limit saves.
  if (width > maxImageSide || height > maxImageSide)
    throw fileError(path, std::to_string(width) + "x" + std::to_string(height) + " pixels, more than the " +
                              std::to_string(maxImageSide) + "x" + std::to_string(maxImageSide) +
                              " a texture may have");
  const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(data, size, &width, &height, &channels, 4), stbi_image_free);
  if (pixels == nullptr)
    throw fileError(path, std::string("not an image stb_image reads (") + stbi_failure_reason() + ")");
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  return {width, height, 4, std::vector<std::uint8_t>(pixels.get(), pixels.get() + count), newTextureStamp()};
}

TextureData readImageFile(const std::filesystem::path& path) {
  const FileRead file = readBoundedFile(path);
  if (file.outcome == FileRead::Outcome::Missing) throw fileError(path, "no such file");
  if (file.outcome != FileRead::Outcome::Read) throw fileError(path, "cannot be read: " + file.problem);
  return decodeImage(file.bytes, path);
}

}  // namespace topple::render
