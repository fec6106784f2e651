/*
 * Registers the component and its one operation by name; the operation asks the engine for scene
 * 0.
 */
#include "core/dead_ui.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"

namespace topple {
namespace {

const auto registration = ComponentRegistration<dead_ui>("dead_ui").operation("gohomeyankee", &dead_ui::gohomeyankee);

}  // namespace

void dead_ui::gohomeyankee() { engine().loadScene(0); }

}  // namespace topple
