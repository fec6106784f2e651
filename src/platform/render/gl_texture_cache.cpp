/*
 * Maps texture stamps to GL textures, uploading on first use and dropping entries that have gone
 * unused. textureFor marks an entry with the current frame number; endFrame compares those marks
 * with the counter and then advances it, so it belongs once at the end of each frame. The white
 * texture lives outside the map and is never dropped.
 */
#include "platform/render/gl_texture_cache.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace topple::render {
namespace {

std::string describe(const TextureData& data) {
  return "a " + std::to_string(data.width) + "x" + std::to_string(data.height) + " texture of " +
         std::to_string(data.channels) + " channel(s)";
}

// Guards the upload, where GL reads as many bytes as the size implies: 2x3 with 4 channels must
// hold 24. Sizes of zero or less are refused before the casts to unsigned.
void check(const TextureData& data) {
  if (data.stamp == 0) throw std::invalid_argument(describe(data) + " has no stamp (newTextureStamp)");
  if (data.width <= 0 || data.height <= 0 || (data.channels != 1 && data.channels != 4) ||
      data.pixels.size() != static_cast<std::size_t>(data.width) * static_cast<std::size_t>(data.height) *
                                static_cast<std::size_t>(data.channels))
    throw std::invalid_argument(describe(data) + " holds " + std::to_string(data.pixels.size()) +
                                " bytes: wants 1 or 4 channels of width x height");
}

// A coverage texture is white with the coverage as its alpha. It is widened to RGBA here, as
// WebGL has no texture swizzle to do it in the sampler.
std::vector<std::uint8_t> whiteWithCoverage(const std::vector<std::uint8_t>& coverage) {
  // Coverage {0, 128} becomes 255, 255, 255, 0, 255, 255, 255, 128.
  std::vector<std::uint8_t> pixels(coverage.size() * 4, 255);
  for (std::size_t i = 0; i < coverage.size(); ++i) pixels[i * 4 + 3] = coverage[i];
  return pixels;
}

TextureName upload(const TextureData& data) {
  TextureName texture = TextureName::create();
  glBindTexture(GL_TEXTURE_2D, texture.id());
  const std::vector<std::uint8_t> widened =
      data.channels == 1 ? whiteWithCoverage(data.pixels) : std::vector<std::uint8_t>();
  const std::uint8_t* pixels = data.channels == 1 ? widened.data() : data.pixels.data();
  // Rows of four-byte pixels fit GL's default unpack alignment at any width.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, data.width, data.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glGenerateMipmap(GL_TEXTURE_2D);
  return texture;
}

}  // namespace

GlTextureCache::GlTextureCache() : white_(upload(TextureData{1, 1, 4, {255, 255, 255, 255}, newTextureStamp()})) {}

// A hit goes by the stamp alone, without looking at the pixels, so changed pixels need a new stamp
// to be seen. A miss leaves the new texture bound to the active unit.
GLuint GlTextureCache::textureFor(const TextureData* data) {
  if (data == nullptr) return white_.id();
  auto it = entries_.find(data->stamp);
  if (it == entries_.end()) {
    check(*data);
    it = entries_.emplace(data->stamp, Entry{upload(*data), 0}).first;
  }
  it->second.lastUsedFrame = frame_;
  return it->second.texture.id();
}

void GlTextureCache::endFrame() {
  // A texture last used in frame 10 goes at the end of frame 310. Marks never exceed frame_, so
  // the unsigned difference cannot wrap.
  std::erase_if(entries_, [this](const auto& item) { return frame_ - item.second.lastUsedFrame >= framesKept; });
  ++frame_;
}

}  // namespace topple::render
