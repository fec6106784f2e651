#pragma once

#include <functional>
#include <string>
#include <vector>

namespace topple {
class SceneObject;
namespace ui {
class FontAtlas;
}
}  // namespace topple

namespace topple::app {

// Every label of a scene against its element, measured with the game's font: each text the label
// may show, its own and each one the game's code writes on it (the level labels, the currency
// totals, the boost captions with their maximum forms, an owned skin's caption), must fit the
// element's rectangle at the label's font size. Each overflow is one line naming the object, the
// text and both sizes.
void checkCaptions(const std::vector<SceneObject*>& roots, const ui::FontAtlas& font,
                   const std::function<void(std::string)>& fault);

}  // namespace topple::app
