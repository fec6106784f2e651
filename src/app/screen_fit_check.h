#pragma once

#include <functional>
#include <string>
#include <vector>

namespace topple {
class SceneObject;
}

namespace topple::app {

// Every element that is drawn (an enabled Image or Text on it), shown or hidden, must lie
// within the screen of the widest and of the tallest shape the screen takes, 3:4 and 9:21: what
// one of them leaves is cut off on some phone. One fault per element and shape, naming the
// object, the shape and the edge it runs past. The roots' engine gets back the screen it had.
void checkScreenFit(const std::vector<SceneObject*>& roots, const std::function<void(std::string)>& fault);

}  // namespace topple::app
