#include "platform/render/gl_texture_cache.h"

#include <stdexcept>
#include <string>

namespace topple::render {
namespace {

std::string describe(const TextureData& data) {
  return "a " + std::to_string(data.width) + "x" + std::to_string(data.height) + " texture of " +
         std::to_string(data.channels) + " channel(s)";
}

void check(const TextureData& data) {
  if (data.stamp == 0) throw std::invalid_argument(describe(data) + " has no stamp (newTextureStamp)");
  if (data.width <= 0 || data.height <= 0 || (data.channels != 1 && data.channels != 4) ||
      data.pixels.size() != static_cast<std::size_t>(data.width) * static_cast<std::size_t>(data.height) *
                                static_cast<std::size_t>(data.channels))
    throw std::invalid_argument(describe(data) + " holds " + std::to_string(data.pixels.size()) +
                                " bytes: wants 1 or 4 channels of width x height");
}

GLuint upload(const TextureData& data) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows of a coverage texture are packed bytes, no multiple of four.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (data.channels == 1) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, data.width, data.height, 0, GL_RED, GL_UNSIGNED_BYTE, data.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, data.width, data.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data.pixels.data());
  }
  glGenerateMipmap(GL_TEXTURE_2D);
  return texture;
}

}  // namespace

GlTextureCache::GlTextureCache() {
  TextureData white{1, 1, 4, {255, 255, 255, 255}, newTextureStamp()};
  white_ = upload(white);
}

GlTextureCache::~GlTextureCache() {
  for (const auto& [stamp, entry] : entries_) glDeleteTextures(1, &entry.texture);
  glDeleteTextures(1, &white_);
}

GLuint GlTextureCache::textureFor(const TextureData* data) {
  if (data == nullptr) return white_;
  auto it = entries_.find(data->stamp);
  if (it == entries_.end()) {
    check(*data);
    it = entries_.emplace(data->stamp, Entry{upload(*data), 0}).first;
  }
  it->second.lastUsedFrame = frame_;
  return it->second.texture;
}

void GlTextureCache::endFrame() {
  std::erase_if(entries_, [this](const auto& item) {
    if (frame_ - item.second.lastUsedFrame < framesKept) return false;
    glDeleteTextures(1, &item.second.texture);
    return true;
  });
  ++frame_;
}

}  // namespace topple::render
