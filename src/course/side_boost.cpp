/*
 * Registers the empty component SideBoost by name with the component registry.
 */
#include "course/side_boost.h"

#include "platform/engine/component_registry.h"

namespace topple {
namespace {

const ComponentRegistration<SideBoost> registration("SideBoost");

}  // namespace
}  // namespace topple
