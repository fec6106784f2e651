/*
 * Copies the font, a white patch and the painted images into one RGBA texture and rewrites batches
 * to use it. The constructor lays down the font and the patch; after that pack drives everything,
 * asking placeOf for each image's place, which finds room and copies the pixels on first sight.
 * Places are remembered by stamp, so later frames only remap coordinates. Once all places are
 * known, pack hands out the texture and joins neighbouring batches.
 */
#include "platform/draw2d/ui_atlas.h"

#include <algorithm>
#include <utility>

namespace topple::ui {
namespace {

constexpr int whitePatch = 4;
constexpr int minimumHeight = 1024;

std::size_t offsetOf(int width, glm::ivec2 at) {
  return (static_cast<std::size_t>(at.y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(at.x)) * 4;
}

// An image's pixel as RGBA; a one-channel image is coverage of white, as the GPU widens it.
void rgbaAt(const render::TextureData& image, int x, int y, std::uint8_t* out) {
  // Counted in pixels: used as it is for one channel, times 4 for RGBA.
  const std::size_t at =
      static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x);
  if (image.channels == 1) {
    out[0] = out[1] = out[2] = 255;
    out[3] = image.pixels[at];
  } else {
    std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(at * 4), 4, out);
  }
}

// The size check keeps rgbaAt inside the pixel buffer, and the stamp must be nonzero because
// images_ is keyed by it.
bool wellFormed(const render::TextureData& image) {
  return image.stamp != 0 && image.width > 0 && image.height > 0 && (image.channels == 1 || image.channels == 4) &&
         image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) *
                                    static_cast<std::size_t>(image.channels);
}

}  // namespace

UiAtlas::UiAtlas(const render::TextureData& font) {
  // The size is fixed from here on, so places worked out earlier hold in every later copy of the
  // texture.
  const int height = std::max(font.height, minimumHeight);
  texture_ = std::make_shared<render::TextureData>(
      render::TextureData{width, height, 4, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0),
                          render::newTextureStamp()});
  if (wellFormed(font) && font.width + 2 * padding + whitePatch <= width) {
    // At the corner the padding above and to the left falls outside the texture, and copyIn skips
    // it.
    copyIn(font, {0, 0});
    font_ = placeAt({0, 0}, {font.width, font.height});
    imagesLeft_ = font.width + 2 * padding;
  }
  cursor_ = {imagesLeft_, 0};
  glm::ivec2 at{0};
  findRoom({whitePatch, whitePatch}, at);
  for (int y = 0; y < whitePatch; ++y)
    std::fill_n(texture_->pixels.begin() + static_cast<std::ptrdiff_t>(offsetOf(width, at + glm::ivec2(0, y))),
                whitePatch * 4, std::uint8_t{255});
  // The patch's middle: bilinear samples there see white only.
  const glm::vec2 middle = (glm::vec2(at) + 0.5f * whitePatch) / glm::vec2(width, height);
  // Both corners are the same point, so whatever coordinates an untextured batch carries, they all
  // land on white.
  white_ = {middle, middle};
  shared_ = texture_;
}

UiAtlas::Place UiAtlas::placeAt(glm::ivec2 at, glm::ivec2 size) const {
  const glm::vec2 atlasSize(texture_->width, texture_->height);
  return {glm::vec2(at) / atlasSize, glm::vec2(at + size) / atlasSize};
}

// Reserves the image's size plus padding on every side and returns in `at` where the image itself
// starts, inside that padding.
bool UiAtlas::findRoom(glm::ivec2 size, glm::ivec2& at) {
  const glm::ivec2 padded = size + 2 * padding;
  // With a 1024-wide font, images start at x = 1026 and the patch moves the cursor to 1032. A
  // 1000x50 image takes 1002 more, up to 2034. A 20x20 one needs 22, which would pass 2048, so it
  // opens a shelf at (1026, 52) and lands at (1027, 53).
  if (cursor_.x + padded.x > width) cursor_ = {imagesLeft_, cursor_.y + std::exchange(shelfHeight_, 0)};
  if (cursor_.x + padded.x > width || cursor_.y + padded.y > texture_->height) return false;
  at = cursor_ + padding;
  cursor_.x += padded.x;
  shelfHeight_ = std::max(shelfHeight_, padded.y);
  return true;
}

void UiAtlas::copyIn(const render::TextureData& image, glm::ivec2 at) {
  // The padding repeats the image's outermost pixels.
  for (int y = -padding; y < image.height + padding; ++y)
    for (int x = -padding; x < image.width + padding; ++x) {
      const glm::ivec2 to = at + glm::ivec2(x, y);
      if (to.x < 0 || to.y < 0 || to.x >= width || to.y >= texture_->height) continue;
      rgbaAt(image, std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1),
             texture_->pixels.data() + offsetOf(width, to));
    }
}

// The pointer leads into images_, whose entries stay put as others are added. Null means the image
// keeps its own texture; nothing is recorded, so it is tried again the next time it is painted.
const UiAtlas::Place* UiAtlas::placeOf(const render::TextureData& image, bool& copied) {
  if (auto it = images_.find(image.stamp); it != images_.end()) return &it->second;
  glm::ivec2 at{0};
  if (!wellFormed(image) || !findRoom({image.width, image.height}, at)) return nullptr;
  // One copy serves the whole pack call, since no batch receives the new texture until every image
  // is in.
  if (!copied) {
    // The texture handed out before stays as it was; this frame's is a new one.
    texture_ = std::make_shared<render::TextureData>(*texture_);
    // The copy brought the old stamp with it, but its pixels are about to differ.
    texture_->stamp = render::newTextureStamp();
    shared_ = texture_;
    copied = true;
  }
  copyIn(image, at);
  return &images_.emplace(image.stamp, placeAt(at, {image.width, image.height})).first->second;
}

void UiAtlas::pack(std::vector<render::UiBatch>& batches, std::size_t from, const render::TextureData* font) {
  bool copied = false;
  std::vector<bool> onAtlas(batches.size(), false);
  for (std::size_t i = from; i < batches.size(); ++i) {
    render::UiBatch& batch = batches[i];
    const render::TextureData* image = batch.texture.get();
    const Place* place = image == nullptr ? &white_ : image == font ? &font_ : placeOf(*image, copied);
    if (place == nullptr) continue;
    // Maps 0..1 into the place: for an image 64 wide at x = 1027, u = 0.5 becomes 1059 / 2048.
    for (render::UiVertex& vertex : batch.vertices)
      vertex.uv = place->uvMin + vertex.uv * (place->uvMax - place->uvMin);
    onAtlas[i] = true;
  }
  // Every moved batch takes the newest atlas (an image added late in the frame copied it), then
  // neighbours that share a texture become one batch.
  std::size_t kept = from;
  for (std::size_t i = from; i < batches.size(); ++i) {
    if (onAtlas[i]) batches[i].texture = shared_;
    // Only neighbours are joined, since joining batches further apart would change what is painted
    // over what.
    if (kept > from && batches[kept - 1].texture == batches[i].texture) {
      auto& into = batches[kept - 1].vertices;
      into.insert(into.end(), batches[i].vertices.begin(), batches[i].vertices.end());
    } else {
      // Moving a batch onto itself could lose its vertices, hence the test.
      if (kept != i) batches[kept] = std::move(batches[i]);
      ++kept;
    }
  }
  // What lies past `kept` has been merged or moved forward already.
  batches.resize(kept);
}

}  // namespace topple::ui
