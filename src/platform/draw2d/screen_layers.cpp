/*
 * Each frame runs the layers in order over one painter, then packs the batches they added onto the
 * atlas.
 */
#include "platform/draw2d/screen_layers.h"

#include "platform/render/draw_list.h"

namespace topple::ui {

// The atlas copies the font's pixels here, so font_ must be declared before atlas_.
ScreenLayers::ScreenLayers(const std::filesystem::path& assetsDir)
    : font_(assetsDir / gameFontFile), atlas_(*font_.texture()) {}

void ScreenLayers::contribute(Engine&, render::FrameDrawList& out) {
  // pack starts at this index and leaves the batches before it alone.
  const std::size_t first = out.ui.size();
  UiPainter painter(out.ui, font_);
  for (const Layer& layer : layers_) layer(painter);
  atlas_.pack(out.ui, first, font_.texture().get());
}

}  // namespace topple::ui
