#pragma once

#include <cstdint>

#include "platform/engine/component.h"

namespace topple {

// On a box: sweeps its local x between `left_x` and `right_x` at height 0, turning at each
// bound, until something tagged "fire" touches it; the box then turns freely under whatever
// physics the level gave it.
class MovinBoxesLeftToRight : public Component {
 public:
  float right_x = 0.0f;
  float left_x = 0.0f;
  float startin_x = 0.0f;
  std::int32_t speed = 0;

  void visitFields(FieldVisitor& fields) override;
  void onFrame() override;
  void onContactBegin(const Contact& contact) override;

 private:
  bool flag = true;  // moving
};

}  // namespace topple
