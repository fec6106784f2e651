#pragma once

#include "platform/engine/component.h"

namespace topple {

// A marker that course objects may carry; it does nothing.
class SideBoost : public Component {};

}  // namespace topple
