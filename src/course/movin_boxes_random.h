#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace topple {

// On a box: travels to a waypoint (a guide tagged "unbox" with a trigger volume, beside the box
// under one parent) and, on reaching it, sets off towards another picked at random, never the
// one just reached; anything tagged that touches it makes it fall.
class MovinBoxesRandom : public Component {
 public:
  float speed = 0.0f;
  std::vector<Ref<SceneObject>> t;
  Ref<SceneObject> x;  // the current target; the first waypoint when the level leaves it empty

  void visitFields(FieldVisitor& fields) override;
  void onStart() override;
  void onFrame() override;
  void onContactBegin(const Contact& contact) override;
  void onTriggerEnter(Collider& other) override;

 private:
  Ref<SceneObject> firstWaypoint() const;
  Ref<SceneObject> firstWaypointNot(const std::string& name) const;

  bool flag = true;  // moving
};

}  // namespace topple
