#pragma once

#include <functional>
#include <vector>

#include "platform/engine/scene_object.h"

namespace topple::app {

// Every object under `roots` (the roots included) that `wanted` picks, depth first: how the
// content checks find what a scene holds before the engine has opened it.
inline void collectWanted(SceneObject* object, const std::function<bool(SceneObject*)>& wanted,
                          std::vector<SceneObject*>& out) {
  if (wanted(object)) out.push_back(object);
  for (SceneObject* child : object->children()) collectWanted(child, wanted, out);
}

inline std::vector<SceneObject*> findAll(const std::vector<SceneObject*>& roots,
                                         const std::function<bool(SceneObject*)>& wanted) {
  std::vector<SceneObject*> found;
  for (SceneObject* root : roots) collectWanted(root, wanted, found);
  return found;
}

}  // namespace topple::app
