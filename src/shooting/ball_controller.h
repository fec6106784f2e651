#pragma once

#include "platform/engine/component.h"

namespace topple {

// Starts play when the primary pointer button is held (unless the run has ended) and keeps its
// object at least minCamDistance ahead of the main camera along Z.
class BallController : public Component {
 public:
  float minCamDistance = 3.0f;

  void visitFields(FieldVisitor& v) override;
  void onFrame() override;
  void onLateFrame() override;

 private:
  bool pointerHeld() const;
};

}  // namespace topple
