#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/render/texture_data.h"

namespace topple {
class Component;
}

namespace topple::render {

// Components name their textures by a path below this folder of the content ("crate.png" is
// assets/textures/crate.png).
inline constexpr const char* textureFolder = "textures";

// Why `texture`, named by `component`, could not be drawn: a path that leaves the texture folder,
// or no image file there. Checked only when the component's engine has content with a folder;
// nullopt when nothing is wrong.
std::optional<std::string> textureProblem(const Component& component, const std::string& texture);

// Textures read from one folder on first use and kept while the cache lives, so that each file
// is decoded once however many renderers show it.
class TextureCache {
 public:
  explicit TextureCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The RGBA texture at this path below the folder; nullptr for the empty name, and for a file
  // that cannot be read (logged once: the content check reports it before play).
  std::shared_ptr<const TextureData> get(const std::string& name);

 private:
  std::filesystem::path folder_;
  std::unordered_map<std::string, std::shared_ptr<const TextureData>> loaded_;
};

}  // namespace topple::render
