#pragma once

#include "platform/engine/component.h"

namespace topple {

// A button's way home: reloads the first scene, dropping whatever was not saved.
class dead_ui : public Component {
 public:
  void gohomeyankee();
};

}  // namespace topple
