#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/content_error.h"
#include "platform/engine/content_source.h"
#include "platform/engine/scene_prefetch.h"

namespace topple {

// The game's content on disk: the build list (assets/build.json) that orders the stage scenes,
// the declared tags (assets/tags.json), and the resource templates under assets/resources, found
// by path without extension ("Prefabs/ShooterPrefabs/PrismBullet"). Broken content raises
// ContentError with every fault found.
class AssetLibrary final : public ContentSource {
 public:
  explicit AssetLibrary(std::filesystem::path root);

  int sceneCount() const override { return static_cast<int>(scenes_.size()); }
  // Builds from the document read ahead when the scene is the one prefetched, else reads it now.
  std::vector<SceneObject*> buildScene(Engine& engine, int buildIndex) override;
  // Reads and parses the scene on a worker thread. The content folder is taken not to change
  // under a running game: the file as read now is the one built.
  void prefetchScene(int buildIndex) override;
  SceneObject* loadResource(Engine& engine, std::string_view path) override;
  std::optional<std::filesystem::path> folder() const override { return root_; }
  // A scene from bytes held in memory, as buildScene builds one of the build list, its templates
  // and tags from this library; faults name `sourceName` where buildScene names the file.
  std::vector<SceneObject*> buildSceneFromBytes(Engine& engine, std::string_view bytes, const std::string& sourceName);

  const std::filesystem::path& root() const { return root_; }
  const std::vector<std::string>& scenePaths() const { return scenes_; }
  bool isTagDeclared(const std::string& tag) const { return tags_.count(tag) != 0; }
  // Every resource path under assets/resources, sorted.
  std::vector<std::string> resourcePaths() const;

  // Looks at one built scene's staged roots and reports what the game relies on but the
  // format cannot express (numbered children, child counts that code indexes).
  using LayoutCheck =
      std::function<void(const std::string& file, const std::vector<SceneObject*>& roots, std::vector<ContentFault>&)>;
  // Builds every scene of the build list and every resource in a scratch engine, without
  // running anything, and returns every fault (none when the content is sound).
  std::vector<ContentFault> checkAll(const LayoutCheck& layoutCheck = {}) const;

 private:
  nlohmann::json readDocument(const std::string& relativePath) const;
  std::vector<SceneObject*> buildSceneDocument(Engine& engine, const std::string& file, const nlohmann::json& document);
  std::filesystem::path resourceFile(std::string_view path) const;

  std::filesystem::path root_;
  std::vector<std::string> scenes_;
  std::set<std::string, std::less<>> tags_;
  std::map<std::string, SceneObject*, std::less<>> resources_;
  std::vector<std::string> loading_;  // resources being built, outermost first, to catch cycles
  ScenePrefetch prefetch_;
};

}  // namespace topple
