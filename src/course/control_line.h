#pragma once

#include <string>
#include <vector>

#include "course/crash_aftermath.h"
#include "platform/animation/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/ui/image.h"

namespace topple {

// The invisible barrier that trails the muzzle along the course: a box that reaches it hurts
// the shooter by the damage in its tag and is removed; a diamond is removed without pay. Every
// handled contact then runs the level-cleared check. Contacts while the run is over are ignored,
// but their boxes are kept while they touch, for a continue to remove (`aftermath`); for a
// second after a continue, boxes that reach the line are removed without harm.
class ControlLine : public Component {
 public:
  static constexpr float trailDistance = 5.0f;
  static constexpr float maxSpeed = 10.0f;  // units per second of game time

  std::vector<std::string> lale;
  Ref<ui::Image> BarFillProgress;
  Ref<animation::Animator> crashScreenAnimator;
  Ref<SceneObject> finish_line;
  Ref<SceneObject> bsl;
  Ref<SceneObject> crashScreen;
  Ref<SceneObject> sign_pos;
  // What a crash left at the line; a continue clears it.
  CrashAftermath aftermath;

  void playCrashScreenAnim();

  void visitFields(FieldVisitor& v) override;
  void onCreate() override;
  void onFrame() override;
  void onContactBegin(const Contact& contact) override;
  void onContactEnd(const Contact& contact) override;

 private:
  void takeHit(SceneObject& other);
};

}  // namespace topple
