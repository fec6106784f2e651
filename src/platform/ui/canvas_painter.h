#pragma once

#include <vector>

#include "platform/draw2d/ui_painter.h"

namespace topple {
class SceneObject;
}

namespace topple::render {
class TextureCache;
}

namespace topple::ui {

class EventSystem;

// Paints the canvases an event system knows, in the reverse of the order it looks for a hit in,
// so that what is drawn on top is what a tap reaches: canvases by sort order, then depth-first
// hierarchy order; within a canvas each active element depth-first, a parent before its
// children, earlier siblings first. A nested canvas is painted in its own turn.
//
// An element is its RectTransform's rectangle: its enabled Image (colour, texture, fill amount,
// times its button's or toggle's tint) and over it its enabled Text. A toggle's graphic and
// everything below it are left out while the toggle is off.
class CanvasPainter {
 public:
  explicit CanvasPainter(render::TextureCache& textures) : textures_(textures) {}

  void paint(const EventSystem& events, UiPainter& painter);

 private:
  void findHiddenGraphics(const SceneObject& object);
  void paintTree(const SceneObject& object, const EventSystem& events, UiPainter& painter);
  void paintElement(const SceneObject& object, const EventSystem& events, UiPainter& painter);

  render::TextureCache& textures_;
  std::vector<const SceneObject*> hiddenGraphics_;  // kept between frames: a frame allocates nothing
};

}  // namespace topple::ui
