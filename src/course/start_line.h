#pragma once

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace topple {

// A trigger volume at the start of the course that keeps the pristine copy of the level, held
// for a restart, out of play: whatever enters it deactivates the copy if it is active.
class StartLine : public Component {
 public:
  Ref<SceneObject> temp_cubes;

  void visitFields(FieldVisitor& v) override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace topple
