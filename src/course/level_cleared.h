#pragma once

#include "platform/engine/engine_object.h"

namespace topple {

class Engine;
class SceneObject;

// Once the active level's box container is empty, releases the finish line (a solid body that
// gravity moves) and turns every bullet into a trigger so that bullets no longer push it. A box
// destroyed in this frame still counts: destruction takes effect at the end of the frame. The
// catch zone, the control line and the shooter body run it after every event they handle;
// running it again once released changes nothing.
void runLevelClearedCheck(Engine& engine, const Ref<SceneObject>& finishLine);

}  // namespace topple
