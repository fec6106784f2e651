#pragma once

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace topple {

class Rigidbody;

// On a box: once it has landed on a "Floor" it lifts itself to local height `height` and is held
// there; something tagged "fire" ends that for good and lets it turn and fall as physics takes it.
class JumpinBoxes : public Component {
 public:
  bool flag = true;   // lifting allowed
  bool isair = true;  // not landed yet
  float height = 0.0f;
  float speed = 0.0f;
  Ref<Rigidbody> rb;

  void visitFields(FieldVisitor& fields) override;
  void onStart() override;
  void onFrame() override;
  void onContactBegin(const Contact& contact) override;
};

}  // namespace topple
