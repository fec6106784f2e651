#pragma once

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace topple {

// The end of a level: when the shooter body touches it the continue offer goes, the run ends
// as a finished level and the coins and diamonds earned so far are saved. A solid or a trigger
// goal reacts alike.
class Goal : public Component {
 public:
  Ref<SceneObject> keepgoin_button;

  void visitFields(FieldVisitor& v) override;
  void onContactBegin(const Contact& contact) override;
  void onTriggerEnter(Collider& other) override;

 private:
  void touchedBy(const SceneObject& other);
};

}  // namespace topple
