#pragma once

#include <unordered_map>

#include "platform/engine/engine_object.h"

namespace topple {

// After a tree was copied: points every reference of the copies that targets an original inside
// the tree at that original's copy. References to objects outside the tree are kept.
// `copies` maps each original object and component to its copy.
void remapReferences(const std::unordered_map<const EngineObject*, EngineObject*>& copies);

}  // namespace topple
