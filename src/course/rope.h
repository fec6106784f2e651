#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace topple {

// On each segment of a rope of hinged segments that holds a box by a fixed joint. Something
// tagged "fire" weakens the segment's hinge; the end of any contact with the segment cuts the
// rope: the rope's capsule colliders go (but those of objects tagged "rope_box_trigger"), and
// the box is let go and pushed sideways.
class Rope : public Component {
 public:
  static constexpr float weakenedBreakLimit = 50.0f;

  std::vector<Ref<SceneObject>> t;  // the rope's objects, gathered when it is cut
  float speed = 0.0f;
  Ref<SceneObject> box;

  void visitFields(FieldVisitor& fields) override;
  void onContactBegin(const Contact& contact) override;
  void onContactEnd(const Contact& contact) override;

 private:
  void gatherRope();
  void dropCapsules();
  void releaseBox();
};

}  // namespace topple
