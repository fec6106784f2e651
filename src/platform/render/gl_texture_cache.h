#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/render/gl_name.h"
#include "platform/render/texture_data.h"

namespace topple::render {

// GPU copies of textures, uploaded once per stamp as RGBA8: a 1-channel texture is widened to
// (1, 1, 1, coverage), a 4-channel one goes as it is; both get mipmaps, and the passes choose
// filtering with their own samplers. Textures no frame has used for a while are freed.
class GlTextureCache {
 public:
  GlTextureCache();

  // The texture for `data`, or a white one for none. Throws std::invalid_argument for data
  // without a stamp or whose pixels do not match its size.
  GLuint textureFor(const TextureData* data);
  // Frees what was not used during the last framesKept frames.
  void endFrame();

 private:
  struct Entry {
    TextureName texture;
    std::uint64_t lastUsedFrame = 0;
  };
  static constexpr std::uint64_t framesKept = 300;

  std::unordered_map<std::uint64_t, Entry> entries_;
  TextureName white_;
  std::uint64_t frame_ = 0;
};

}  // namespace topple::render
