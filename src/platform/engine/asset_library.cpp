/*
 * Reads the JSON files below a root folder, builds scenes and templates from them, and reports
 * what is wrong as ContentError. The constructor loads the scene list and the tags, which later
 * calls rely on. A scene's document comes from the prefetch or from disk and goes to a
 * SceneBuilder, which gets templates through loadResource; that may recurse for templates within
 * templates and keeps each finished one in resources_. checkAll does the same work with a library
 * and an engine of its own.
 */
#include "platform/engine/asset_library.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "platform/base/bounded_file.h"
#include "platform/base/json_text.h"
#include "platform/engine/confined_path.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_builder.h"

namespace topple {

namespace {
constexpr const char* buildListFile = "build.json";
constexpr const char* tagListFile = "tags.json";
constexpr const char* resourceFolder = "resources";

// A path below the content folder, written plainly, whose file, links followed, is still inside
// the folder. Never throws, whatever the path names.
bool isConfinedFile(const std::filesystem::path& root, const std::filesystem::path& relative) {
  std::error_code error;
  return leadsInside(root, relative) && std::filesystem::is_regular_file(root / relative, error);
}

std::vector<std::string> readTextList(const nlohmann::json& document, const std::string& file, const char* key) {
  // A document that is not an object yields end(), so it fails the same test as one without the
  // key.
  auto list = document.is_object() ? document.find(key) : document.end();
  if (list == document.end() || !list->is_array())
    throw ContentError(ContentFault{file, std::string("/") + key, "expected an array of texts"});
  std::vector<std::string> texts;
  std::vector<ContentFault> faults;
  // Goes on past a bad entry so that all of them are reported together; the third scene, if not a
  // text, is named "/scenes/2".
  for (std::size_t i = 0; i < list->size(); ++i) {
    if ((*list)[i].is_string()) texts.push_back((*list)[i].get<std::string>());
    else faults.push_back({file, std::string("/") + key + "/" + std::to_string(i), "expected a text"});
  }
  if (!faults.empty()) throw ContentError(std::move(faults));
  return texts;
}
nlohmann::json parseDocument(std::string_view bytes, const std::string& file) {
  try {
    // Callers such as checkAll catch only ContentError, so the parser's own exception is turned
    // into one here. The empty pointer stands for the whole document.
    return parseJsonText(bytes);
  } catch (const JsonTextError& e) {
    throw ContentError(ContentFault{file, "", std::string("broken JSON: ") + e.what()});
  }
}
// Reads nothing but the file: the scene prefetch calls it on a worker thread.
nlohmann::json readContentDocument(const std::filesystem::path& root, const std::string& relativePath) {
  const FileRead file = readBoundedFile(root / relativePath);
  if (file.outcome != FileRead::Outcome::Read)
    throw ContentError(ContentFault{relativePath, "", "cannot be read from " + root.string() + ": " + file.problem});
  return parseDocument(file.bytes, relativePath);
}
}  // namespace

AssetLibrary::AssetLibrary(std::filesystem::path root) : root_(std::move(root)) {
  scenes_ = readTextList(readDocument(buildListFile), buildListFile, "scenes");
  for (std::string& tag : readTextList(readDocument(tagListFile), tagListFile, "tags")) tags_.insert(std::move(tag));
  // Declared whether or not the tag file lists it; the set absorbs a duplicate.
  tags_.insert("Untagged");
  std::vector<ContentFault> missing;
  // Checked at start, so a missing scene shows up now and not when the game reaches it.
  for (std::size_t i = 0; i < scenes_.size(); ++i)
    if (!isConfinedFile(root_, scenes_[i]))
      missing.push_back({buildListFile, "/scenes/" + std::to_string(i),
                         "no scene file \"" + scenes_[i] + "\" inside the content folder"});
  if (!missing.empty()) throw ContentError(std::move(missing));
}

nlohmann::json AssetLibrary::readDocument(const std::string& relativePath) const {
  return readContentDocument(root_, relativePath);
}

// Only joins the text: "Prefabs/Ball" becomes resources/Prefabs/Ball.json. An absolute path would
// drop the folder, so loadResource checks the result before using it.
std::filesystem::path AssetLibrary::resourceFile(std::string_view path) const {
  return std::filesystem::path(resourceFolder) / (std::string(path) + ".json");
}

std::vector<SceneObject*> AssetLibrary::buildScene(Engine& engine, int buildIndex) {
  // A negative index turns into a huge unsigned one, so at() throws std::out_of_range for it as it
  // does for one past the end.
  const std::string& file = scenes_.at(static_cast<std::size_t>(buildIndex));
  std::optional<nlohmann::json> document = prefetch_.take(buildIndex);
  if (!document) document = readDocument(file);
  return buildSceneDocument(engine, file, *document);
}

void AssetLibrary::prefetchScene(int buildIndex) {
  const std::string& file = scenes_.at(static_cast<std::size_t>(buildIndex));
  // The task holds copies of the root and the file name, so the worker thread does not touch the
  // library's members.
  prefetch_.start(buildIndex, [root = root_, file] { return readContentDocument(root, file); });
}

std::vector<SceneObject*> AssetLibrary::buildSceneFromBytes(Engine& engine, std::string_view bytes,
                                                            const std::string& sourceName) {
  return buildSceneDocument(engine, sourceName, parseDocument(bytes, sourceName));
}

std::vector<SceneObject*> AssetLibrary::buildSceneDocument(Engine& engine, const std::string& file,
                                                           const nlohmann::json& document) {
  // The builder's first callback leads back into loadResource, so building one scene can build and
  // cache several templates on the way.
  SceneBuilder builder(
      engine, file, [this, &engine](const std::string& path) { return loadResource(engine, path); },
      [this](const std::string& tag) { return isTagDeclared(tag); });
  std::vector<SceneObject*> roots = builder.buildScene(document);
  // All or nothing: a single fault discards what was built, and the exception carries every fault
  // the builder recorded.
  if (!builder.faults().empty()) {
    builder.discard();
    throw ContentError(builder.faults());
  }
  return roots;
}

// Gives the cached template or builds it. An unusable path returns null, while a cycle or broken
// content throws. A failed template is not cached, so the next request builds it again.
SceneObject* AssetLibrary::loadResource(Engine& engine, std::string_view path) {
  if (auto it = resources_.find(path); it != resources_.end()) return it->second;
  const std::filesystem::path relative = resourceFile(path);
  // Resource paths name files below the resources folder and nothing else (an absolute path
  // would replace the folder when joined).
  if (path.empty() || *relative.begin() != resourceFolder || !isConfinedFile(root_, relative)) return nullptr;
  // A template is in loading_ until its build ends, so meeting it here means it is being asked for
  // from inside itself. With A including B and B including A, loading_ holds A, B and the message
  // reads "A > B > A". Starting at the first match leaves out templates that merely led to the
  // cycle.
  if (auto first = std::find(loading_.begin(), loading_.end(), path); first != loading_.end()) {
    std::string chain;
    for (auto it = first; it != loading_.end(); ++it) chain += *it + " > ";
    // Without a file: the builder that asked reports it where the template is placed.
    throw ContentError(ContentFault{
        "", "", "template \"" + std::string(path) + "\" includes itself (" + chain + std::string(path) + ")"});
  }

  loading_.emplace_back(path);
  // Removes the entry however the function is left, by exception too. A name left behind would
  // make the next load of that template look like a cycle.
  struct Done {
    std::vector<std::string>& loading;
    ~Done() { loading.pop_back(); }
  } done{loading_};

  const nlohmann::json document = readDocument(relative.string());
  SceneBuilder builder(
      engine, relative.string(), [this, &engine](const std::string& p) { return loadResource(engine, p); },
      [this](const std::string& tag) { return isTagDeclared(tag); });
  SceneObject* root = builder.buildTemplate(document);
  if (!builder.faults().empty()) {
    builder.discard();
    throw ContentError(builder.faults());
  }
  // Reached only without faults. Templates included by this one were cached by the nested calls
  // already.
  engine.makeAsset(root);
  resources_.emplace(std::string(path), root);
  return root;
}

std::vector<std::string> AssetLibrary::resourcePaths() const {
  std::vector<std::string> paths;
  const std::filesystem::path folder = root_ / resourceFolder;
  std::error_code error;
  // A content folder without resources is valid and gives an empty list.
  if (!std::filesystem::is_directory(folder, error)) return paths;
  std::filesystem::recursive_directory_iterator entries(folder, error);
  // The error_code forms report a failed step in `error` instead of throwing; the loop stops there
  // and the check below raises it as a ContentError.
  for (; !error && entries != std::filesystem::recursive_directory_iterator(); entries.increment(error)) {
    const std::filesystem::directory_entry& entry = *entries;
    if (!entry.is_regular_file(error) || entry.path().extension() != ".json") continue;
    // Back to the form loadResource takes: resources/Prefabs/Ball.json becomes "Prefabs/Ball",
    // with forward slashes on every platform.
    std::filesystem::path relative = std::filesystem::relative(entry.path(), folder);
    relative.replace_extension();
    paths.push_back(relative.generic_string());
  }
  if (error)
    throw ContentError(
        ContentFault{resourceFolder, "", "cannot be listed in " + root_.string() + ": " + error.message()});
  // Directory order is unspecified; sorting makes the list, and the order checkAll works in,
  // repeatable.
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::vector<ContentFault> AssetLibrary::checkAll(const LayoutCheck& layoutCheck) const {
  std::vector<ContentFault> faults;
  // A broken template is built again by every file that places it; its faults are listed once.
  // The set keeps the check linear in the number of faults.
  std::set<ContentFault> listed;
  auto add = [&faults, &listed](const ContentError& e) {
    for (const ContentFault& f : e.faults())
      if (listed.insert(f).second) faults.push_back(f);
  };
  // The scratch engine holds the library as its content, so that components can check the files
  // they name against the folder.
  Engine scratch;
  // Using a separate library keeps objects built in the scratch engine out of this one's
  // resources_, where they would outlive that engine.
  scratch.setContent(std::make_unique<AssetLibrary>(root_));
  AssetLibrary& library = static_cast<AssetLibrary&>(*scratch.content());
  // Each scene has its own try, so a broken one does not hide the faults of those after it.
  for (int i = 0; i < library.sceneCount(); ++i) {
    try {
      std::vector<SceneObject*> roots = library.buildScene(scratch, i);
      // Its findings go straight into `faults`, without the filter for repeats that `add` applies.
      if (layoutCheck) layoutCheck(library.scenes_[static_cast<std::size_t>(i)], roots, faults);
      for (SceneObject* root : roots) scratch.discardStaged(root);
    } catch (const ContentError& e) {
      add(e);
    }
  }
  // Templates the scenes placed successfully come from the cache; this reaches those no scene
  // uses.
  for (const std::string& path : library.resourcePaths()) {
    try {
      library.loadResource(scratch, path);
    } catch (const ContentError& e) {
      add(e);
    }
  }
  return faults;
}

}  // namespace topple
