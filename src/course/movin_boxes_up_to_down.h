#pragma once

#include <cstdint>

#include "platform/engine/component.h"

namespace topple {

// On a box: runs back and forth along the course, its local z between `down_z` and `up_z` at
// height 0, until something tagged "fire" touches it; the box then turns freely under whatever
// physics the level gave it.
class MovinBoxesUpToDown : public Component {
 public:
  float up_z = 0.0f;
  float down_z = 0.0f;
  float startin_z = 0.0f;
  std::int32_t speed = 0;

  void visitFields(FieldVisitor& fields) override;
  void onFrame() override;
  void onContactBegin(const Contact& contact) override;

 private:
  bool flag = true;  // moving
};

}  // namespace topple
