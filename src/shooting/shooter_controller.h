#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace topple {

class Collider;
class SceneObject;

// Pushes `object` forward along Z until it leads the main camera by at least `minDistance`, and
// writes its position back even when unchanged (teleporting a kinematic body to where it is).
// Without a main camera there is nothing to follow and the object is left alone.
void keepAheadOfMainCamera(SceneObject& object, float minDistance);

// Keeps its object at least minCamDistance ahead of the main camera along Z and records the
// course objects whose trigger volumes it enters. The follower only ever pushes forward, so a
// shrinking minCamDistance (the firing recoil) lets the camera close in instead of pulling back.
class ShooterController : public Component {
 public:
  float minCamDistance = 0.0f;
  // Course objects met on trigger entry, in order, duplicates kept; entries may be gone.
  std::vector<Ref<SceneObject>> go;

  void visitFields(FieldVisitor& v) override;
  void onLateFrame() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace topple
