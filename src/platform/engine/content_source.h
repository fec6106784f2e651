#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace topple {

class Engine;
class SceneObject;

// Where the engine gets its scenes (by build index) and resource templates (by path).
class ContentSource {
 public:
  virtual ~ContentSource() = default;

  virtual int sceneCount() const = 0;
  // Creates the scene's objects, staged: the engine attaches and activates them.
  virtual std::vector<SceneObject*> buildScene(Engine& engine, int buildIndex) = 0;
  // The scene likely to be built next: a source that reads files may start reading it now, off
  // the frame thread. A hint only; building another scene first is no fault.
  virtual void prefetchScene(int buildIndex) { (void)buildIndex; }
  // A template tree held as an asset, or nullptr when there is none at that path.
  virtual SceneObject* loadResource(Engine& engine, std::string_view path) = 0;
  // The folder the content's files (textures, fonts) lie in; nullopt for content made in code,
  // whose components name no files that could be checked.
  virtual std::optional<std::filesystem::path> folder() const { return std::nullopt; }

  // What `check` finds wrong with one file of the folder, checked at its first use only: the
  // content does not change under a running game, and every scene that shows a texture would
  // otherwise decode it again while the scene opens.
  std::optional<std::string> fileProblem(const std::string& file,
                                         const std::function<std::optional<std::string>()>& check) {
    auto known = fileProblems_.find(file);
    if (known == fileProblems_.end()) known = fileProblems_.emplace(file, check()).first;
    return known->second;
  }

 private:
  std::map<std::string, std::optional<std::string>, std::less<>> fileProblems_;
};

}  // namespace topple
