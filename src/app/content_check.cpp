#include "app/content_check.h"

#include <functional>
#include <string>

#include "core/game_manager.h"
#include "core/save_load_cache.h"
#include "platform/engine/scene_object.h"

namespace topple::app {
namespace {

void collect(SceneObject* object, const std::function<bool(SceneObject*)>& wanted, std::vector<SceneObject*>& out) {
  if (wanted(object)) out.push_back(object);
  for (SceneObject* child : object->children()) collect(child, wanted, out);
}

std::vector<SceneObject*> findAll(const std::vector<SceneObject*>& roots, const std::function<bool(SceneObject*)>& wanted) {
  std::vector<SceneObject*> found;
  for (SceneObject* root : roots) collect(root, wanted, found);
  return found;
}

class SceneLayoutCheck {
 public:
  SceneLayoutCheck(const std::string& file, const std::vector<SceneObject*>& roots, std::vector<ContentFault>& faults)
      : file_(file), roots_(roots), faults_(faults) {}

  void run() {
    checkExactlyOne("tagged \"gamemanager\" carrying GameManager", [](SceneObject* o) {
      return o->tag() == "gamemanager" && o->getComponent<GameManager>() != nullptr;
    });
    checkExactlyOne("carrying SaveLoadCache", [](SceneObject* o) { return o->getComponent<SaveLoadCache>() != nullptr; });
    if (SceneObject* levels = checkExactlyOne("tagged \"levels\"", [](SceneObject* o) { return o->tag() == "levels"; }))
      checkLevels(*levels);
  }

 private:
  SceneObject* checkExactlyOne(const std::string& what, const std::function<bool(SceneObject*)>& wanted) {
    const auto found = findAll(roots_, wanted);
    if (found.size() == 1) return found.front();
    fault("the scene needs exactly one object " + what + ", found " + std::to_string(found.size()));
    return nullptr;
  }

  void checkLevels(SceneObject& levels) {
    if (levels.childCount() == 0) fault("level container \"" + levels.path() + "\" has no levels");
    for (int i = 0; i < levels.childCount(); ++i) {
      SceneObject& level = *levels.child(i);
      const std::string where = "level \"" + level.path() + "\"";
      if (level.name() != std::to_string(i)) fault(where + " must be named by its index, \"" + std::to_string(i) + "\"");
      if (level.childCount() == 0) fault(where + " needs its box container as child 0");
      const bool first = i == 0;
      if (level.activeSelf() != first)
        fault(where + (first ? " must be active" : " must be inactive: only level 0 starts active"));
      if ((level.tag() == "activelevel") != first)
        fault(where + (first ? " must be tagged \"activelevel\"" : " must not be tagged \"activelevel\""));
    }
  }

  void fault(const std::string& message) { faults_.push_back({file_, "", message}); }

  const std::string& file_;
  const std::vector<SceneObject*>& roots_;
  std::vector<ContentFault>& faults_;
};

}  // namespace

std::vector<ContentFault> checkContent(const AssetLibrary& library) {
  return library.checkAll([](const std::string& file, const std::vector<SceneObject*>& roots,
                             std::vector<ContentFault>& faults) { SceneLayoutCheck(file, roots, faults).run(); });
}

}  // namespace topple::app
