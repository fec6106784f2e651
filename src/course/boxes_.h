#pragma once

#include "platform/engine/component.h"

namespace topple {

// On a box: a "fire" projectile that strikes it is removed shortly after, once it has pushed.
class Boxes_ : public Component {
 public:
  static constexpr float fireLinger = 0.3f;

  void onContactBegin(const Contact& contact) override;
};

}  // namespace topple
