#pragma once

#include <filesystem>

namespace topple {
class Engine;
}

namespace topple::ui {

class ScreenLayers;

// Puts the interface into the engine's frames: adds the ScreenLayers (font from
// assetsDir/fonts, throws std::runtime_error when it cannot be read) with the canvases of the
// engine's EventSystem as its first layer, their images textured from the RenderSystem's cache.
// Call after adding the RenderSystem; overlays added to the ScreenLayers later paint over them.
ScreenLayers& addInterfaceDrawing(Engine& engine, const std::filesystem::path& assetsDir);

}  // namespace topple::ui
