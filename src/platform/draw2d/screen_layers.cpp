#include "platform/draw2d/screen_layers.h"

#include "platform/render/draw_list.h"

namespace topple::ui {

ScreenLayers::ScreenLayers(const std::filesystem::path& assetsDir) : font_(assetsDir / gameFontFile) {}

void ScreenLayers::contribute(Engine&, render::FrameDrawList& out) {
  UiPainter painter(out.ui, font_);
  for (const Layer& layer : layers_) layer(painter);
}

}  // namespace topple::ui
