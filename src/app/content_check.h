#pragma once

#include <vector>

#include "platform/engine/asset_library.h"

namespace topple::app {

// Every fault of the content: what the file formats catch (unknown types and fields, wrong
// value types, dangling references, undeclared tags, broken JSON) and the layout the game's
// code relies on (the level container's numbered children, the objects found by tag).
std::vector<ContentFault> checkContent(const AssetLibrary& library);

// What the content allows but a player could not do (a box no tap reaches); the game still runs.
std::vector<ContentFault> contentWarnings(const AssetLibrary& library);

}  // namespace topple::app
