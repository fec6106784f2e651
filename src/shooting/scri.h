#pragma once

#include "platform/engine/component.h"

namespace topple {

// A marker that scenes may attach; it has no fields and does nothing.
class scri : public Component {};

}  // namespace topple
