#pragma once

#include "platform/engine/component.h"

namespace topple {

// On every bullet body: a crate (a box tagged "Death_…") that the bullet strikes flashes, in an
// engine that shows hit feel (StrikeFlash), and sounds, louder the faster it was struck. It
// changes nothing the game reads.
class BulletStrike : public Component {
 public:
  void onContactBegin(const Contact& contact) override;
};

}  // namespace topple
