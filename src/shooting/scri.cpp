/*
 * Registers the component type scri under the name "scri".
 */
#include "shooting/scri.h"

#include "platform/engine/component_registry.h"

namespace topple {
namespace {

const ComponentRegistration<scri> registration("scri");

}  // namespace
}  // namespace topple
