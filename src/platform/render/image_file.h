#pragma once

#include <filesystem>

#include "platform/render/texture_data.h"

namespace topple::render {

// Writes 1- or 4-channel pixels as a PNG. Throws std::runtime_error naming the file.
void writePng(const TextureData& image, const std::filesystem::path& path);

// Reads any image stb_image knows (PNG, JPEG, ...) as RGBA with a fresh stamp. Throws
// std::runtime_error naming the file and what is wrong: missing, no regular file, or stb's
// reason it is no image it can read.
TextureData readImageFile(const std::filesystem::path& path);

}  // namespace topple::render
