/*
 * Registers the component type GetSizeX under the name "GetSizeX".
 */
#include "shooting/get_size_x.h"

#include "platform/engine/component_registry.h"

namespace topple {
namespace {

const ComponentRegistration<GetSizeX> registration("GetSizeX");

}  // namespace
}  // namespace topple
