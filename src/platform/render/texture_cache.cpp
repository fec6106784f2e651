/*
 * Turns texture names into decoded pixels and, ahead of play, into a message saying why a name
 * would fail. Both routes put a name through staysInFolder and leadsInside before readImageFile
 * opens anything, so the check and the cache accept the same paths. The check decodes an image and
 * drops it, while TextureCache::get keeps what it decoded.
 */
#include "platform/render/texture_cache.h"

#include <stdexcept>
#include <system_error>

#include "platform/base/log.h"
#include "platform/engine/component.h"
#include "platform/engine/confined_path.h"
#include "platform/engine/content_source.h"
#include "platform/engine/engine.h"
#include "platform/render/image_file.h"

namespace topple::render {
namespace {

// Looks at the text alone, not the disk. "a/../b.png" fails because its normal form is "b.png";
// "../b.png" is already normal, so the first element is tested too.
bool staysInFolder(const std::filesystem::path& relative) {
  return !relative.empty() && relative.is_relative() && relative.lexically_normal() == relative &&
         *relative.begin() != "..";
}

std::optional<std::string> textureFileProblem(const std::filesystem::path& folder, const std::string& texture) {
  const std::filesystem::path relative(texture);
  if (!staysInFolder(relative))
    return "texture \"" + texture + "\" must be a path inside the " + textureFolder + " folder";
  const std::filesystem::path textures = folder / textureFolder;
  std::error_code error;  // a name the system refuses is no file, not an exception
  // The link itself is examined, not its target, so a dangling link is not reported as absent
  // here.
  if (std::filesystem::symlink_status(textures / relative, error).type() == std::filesystem::file_type::not_found)
    return "no texture file " + std::string(textureFolder) + "/" + texture;
  if (!leadsInside(textures, relative))
    return "texture \"" + texture + "\" must be a file inside the " + textureFolder + " folder";
  // Decoded whole, as the game will: a header can be sound above a cut or broken image.
  try {
    readImageFile(textures / relative);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> textureProblem(const Component& component, const std::string& texture) {
  if (texture.empty()) return std::nullopt;
  ContentSource* content = component.engine().content();
  const std::optional<std::filesystem::path> folder = content ? content->folder() : std::nullopt;
  if (!folder) return std::nullopt;
  return content->fileProblem(std::string(textureFolder) + "/" + texture,
                              [&] { return textureFileProblem(*folder, texture); });
}

std::shared_ptr<const TextureData> TextureCache::get(const std::string& name) {
  if (name.empty()) return nullptr;
  if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
  std::shared_ptr<const TextureData> texture;
  try {
    if (!staysInFolder(name) || !leadsInside(folder_, name))
      throw std::runtime_error("texture \"" + name + "\" leaves " + folder_.string());
    texture = std::make_shared<const TextureData>(readImageFile(folder_ / name));
  } catch (const std::runtime_error& e) {
    log::error(std::string("cannot read texture: ") + e.what());
  }
  // A failed read is stored as nullptr too, so later calls return at the lookup above without
  // another read or log line.
  loaded_.emplace(name, texture);
  return texture;
}

}  // namespace topple::render
