#pragma once

#include <filesystem>
#include <string_view>

#include "platform/render/texture_data.h"

namespace topple::render {

// Writes 1- or 4-channel pixels as a PNG. Throws std::runtime_error naming the file.
void writePng(const TextureData& image, const std::filesystem::path& path);

// The widest and tallest image read: far above any texture of the game (the largest is 256
// pixels a side), and 64 MiB of RGBA at most.
inline constexpr int maxImageSide = 4096;

// Reads a PNG through the bounded reader as RGBA with a fresh stamp, decoded whole. Throws
// std::runtime_error naming the file and what is wrong: missing, no regular file or too long, no
// PNG signature, larger than maxImageSide either way (refused from its header, before decoding),
// or stb_image's reason it cannot read it.
TextureData readImageFile(const std::filesystem::path& path);
// The same from the file's bytes; `path` names it in messages.
TextureData decodeImage(std::string_view bytes, const std::filesystem::path& path);

}  // namespace topple::render
