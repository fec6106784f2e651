#pragma once

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace topple {

// On a box: circles its centre (a guide tagged "unbox" beside it under one parent) by turning
// its starting offset about one axis, until anything tagged touches it; then it falls. While the
// centre carries another tag the box waits where it is.
class MovinBoxesCircle : public Component {
 public:
  Ref<SceneObject> center;
  float degreesPerSecond = -65.0f;
  bool rotateForward = false;
  bool rotateUp = false;
  bool rotateLeft = false;
  glm::vec3 v{0.0f};
  glm::vec3 rotate{0.0f};

  void visitFields(FieldVisitor& fields) override;
  void onStart() override;
  void onFrame() override;
  void onContactBegin(const Contact& contact) override;

 private:
  glm::vec3 chosenAxis() const;

  bool flag = false;  // stopped
};

}  // namespace topple
