#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/draw2d/font_atlas.h"
#include "platform/draw2d/ui_atlas.h"
#include "platform/draw2d/ui_painter.h"
#include "platform/engine/engine_system.h"
#include "platform/render/frame_contributor.h"

namespace topple::ui {

// The frame's 2D part: layers painted over the scene in the order added, each through one
// UiPainter with the interface's font (the canvases first, then what the platform shows over the
// game, such as the advert overlay). The layers know what they draw; this knows only the order.
// What they paint is then moved onto one atlas texture (UiAtlas), so that the interface draws in
// as few calls as its textures allow: one, while every image fits the atlas.
class ScreenLayers : public EngineSystem, public render::FrameContributor {
 public:
  // The font loads from assetsDir/fonts; throws std::runtime_error when it cannot be read.
  explicit ScreenLayers(const std::filesystem::path& assetsDir);

  using Layer = std::function<void(UiPainter&)>;
  void addLayer(Layer layer) { layers_.push_back(std::move(layer)); }

  void contribute(Engine& engine, render::FrameDrawList& out) override;

 private:
  FontAtlas font_;
  UiAtlas atlas_;
  std::vector<Layer> layers_;
};

}  // namespace topple::ui
