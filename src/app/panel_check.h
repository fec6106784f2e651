#pragma once

#include <functional>
#include <string>
#include <vector>

namespace topple {
class SceneObject;
}

namespace topple::app {

// Every full-screen panel must keep its taps from what lies under it. A full-screen panel is an
// element with an image whose rectangle covers the whole virtual screen and that is drawn (not
// fully transparent) or holds other elements (a clear panel with controls on it); it keeps its
// taps when its image is a touch target. A panel shown later (the shop, the pre-level screen) is
// checked as well as one shown from the start. Fully transparent covers with nothing on them (a
// flash, a fade) are effects, not panels: they let taps through. One fault each, naming the
// object.
void checkPanels(const std::vector<SceneObject*>& roots, const std::function<void(std::string)>& fault);

}  // namespace topple::app
