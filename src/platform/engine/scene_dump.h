#pragma once

#include <nlohmann/json.hpp>

namespace topple {

class Engine;

// The open scene as JSON: every object, depth first, with its path, name, tag, own and
// hierarchy active flags, world position, and its components with their fields.
nlohmann::json dumpScene(Engine& engine);

}  // namespace topple
