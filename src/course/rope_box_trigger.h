#pragma once

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace topple {

class Rigidbody;

// On a trigger zone: anything carrying the tag of the box `go` that enters throws the box
// straight up, held to its vertical line.
class rope_box_trigger : public Component {
 public:
  static constexpr float throwSpeed = 5.0f;

  Ref<SceneObject> go;
  Ref<Rigidbody> rb;

  void visitFields(FieldVisitor& fields) override;
  void onStart() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace topple
