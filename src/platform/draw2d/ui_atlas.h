#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/draw_list.h"
#include "platform/render/texture_data.h"

namespace topple::ui {

// One texture for the whole interface: the font's glyphs, a white patch for flat colour and the
// interface's images, each image copied in the first time it is painted. The interface's triangles
// then share one texture and draw in one call, in the order they were painted; an image too large
// for the space left keeps its own texture (and its own draw). The texture only grows: a frame that
// adds an image gets a new copy of it, so a texture handed to an earlier frame never changes.
class UiAtlas {
 public:
  // `font` is the font's coverage texture; it goes to the atlas's top left corner.
  explicit UiAtlas(const render::TextureData& font);

  // Moves batches[from..] onto the atlas (their coordinates into the places their textures hold
  // there) and merges neighbours that now share a texture.
  void pack(std::vector<render::UiBatch>& batches, std::size_t from, const render::TextureData* font);
  const std::shared_ptr<const render::TextureData>& texture() const { return shared_; }

 private:
  // Where a texture's 0..1 coordinates lie in the atlas.
  struct Place {
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
  };
  static constexpr int width = 2048;
  static constexpr int padding = 1;  // the image's edge repeated around it, as clamping would show it

  const Place* placeOf(const render::TextureData& image, bool& copied);
  bool findRoom(glm::ivec2 size, glm::ivec2& at);
  void copyIn(const render::TextureData& image, glm::ivec2 at);
  Place placeAt(glm::ivec2 at, glm::ivec2 size) const;

  std::shared_ptr<render::TextureData> texture_;
  std::shared_ptr<const render::TextureData> shared_;
  Place font_;
  Place white_;
  std::map<std::uint64_t, Place> images_;  // by the image's stamp
  // The shelf being filled: images go left to right along it, a new shelf below once it is full.
  glm::ivec2 cursor_{0};
  int shelfHeight_ = 0;
  int imagesLeft_ = 0;  // where the images' column starts, right of the font
};

}  // namespace topple::ui
