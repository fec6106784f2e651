/*
 * Hooks the canvases into the engine's frames through one layer callback, which looks up the
 * EventSystem each time it runs; that system may therefore be added later, and without it no
 * canvas is drawn.
 */
#include "platform/ui/interface_drawing.h"

#include <memory>
#include <stdexcept>

#include "platform/draw2d/screen_layers.h"
#include "platform/engine/engine.h"
#include "platform/render/render_system.h"
#include "platform/ui/canvas_painter.h"
#include "platform/ui/event_system.h"

namespace topple::ui {

ScreenLayers& addInterfaceDrawing(Engine& engine, const std::filesystem::path& assetsDir) {
  auto* renders = engine.system<render::RenderSystem>();
  // Thrown before the ScreenLayers are added, so this failure leaves the engine unchanged.
  if (renders == nullptr) throw std::logic_error("addInterfaceDrawing: the engine has no RenderSystem");
  auto& layers = engine.addSystem(std::make_unique<ScreenLayers>(assetsDir));
  // The callback shares ownership of the painter, which keeps its list between frames. The engine
  // is held by reference and must outlive the layer.
  layers.addLayer([&engine, canvases = std::make_shared<CanvasPainter>(renders->textures())](UiPainter& painter) {
    if (const auto* events = engine.system<EventSystem>()) canvases->paint(*events, painter);
  });
  return layers;
}

}  // namespace topple::ui
