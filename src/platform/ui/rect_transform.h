#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/draw2d/screen_rect.h"
#include "platform/draw2d/text_align.h"
#include "platform/engine/component.h"

namespace topple::ui {

// Where an element sits on a canvas and how big it is, as the renderer and the event system
// both need it.
struct ScreenPlacement {
  glm::vec2 centre{0.0f};  // screen pixels, y from the top
  glm::vec2 scale{1.0f};   // product of the local scales below the canvas, this object's included
};

// The rectangle of a user-interface element. Its size is in pixels; its position is the scene
// object's local position (x, y in pixels, y up) relative to its parent element, the children of
// a canvas being placed from the screen centre. The rectangle is centred on that position.
// Rotation is not part of the layout. An anchor pins an element to the screen instead, so that
// one layout serves every screen shape: see anchor().
class RectTransform : public Component {
 public:
  glm::vec2 size() const { return size_; }
  void setSize(glm::vec2 size) { size_ = size; }

  // Where the element's position is measured from, as files name it. "" (no anchor): its
  // parent, as above. An alignment's name ("UpperCenter", "LowerLeft", ...): that point of the
  // screen's safe area, the element's parents' positions left out (their scales still apply).
  // "Stretch": the rectangle is the whole screen, whatever its position and size, and its
  // children are placed from the screen's centre. An unknown name keeps the last good one.
  const std::string& anchor() const { return anchorName_; }
  void setAnchor(std::string name);

  // The layout walks up to the nearest object carrying a Canvas (that object's own transform is
  // not used) or, for an element outside any canvas, past the root.
  ScreenPlacement screenPlacement() const;
  // The size scaled by the placement's scale, centred on the placement's centre.
  ScreenRect screenRect() const;

  void visitFields(FieldVisitor& v) override;
  std::vector<ContentFault> contentFaults() const override;

 private:
  struct Anchor {
    bool stretch = false;
    TextAlign point = TextAlign::MiddleCenter;
  };
  // Outer none: not an anchor's name. Inner none: no anchor ("").
  static std::optional<std::optional<Anchor>> parseAnchor(const std::string& name);

  glm::vec2 size_{100.0f, 100.0f};
  std::string anchorName_;     // as files write it
  std::optional<Anchor> pin_;  // none: placed from its parent
};

}  // namespace topple::ui
