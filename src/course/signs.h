#pragma once

#include <string>
#include <vector>

#include "course/crash_aftermath.h"
#include "platform/animation/animator.h"
#include "platform/animation/particle_emitter.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/ui/image.h"

namespace topple {

// The shooter body's reaction to what strikes it: a box hurts by the damage in its tag, a
// "block" or a diamond is only removed, each with a burst from the body's "Bronze" emitter.
// Every handled contact then runs the level-cleared check. Boxes that strike while the run is
// over are only kept while they touch, for a continue to remove (`aftermath`); for a second
// after a continue, boxes that strike are removed without harm. The body is built from a template
// at run time, so it finds the screens and the finish line itself by tag.
class Signs : public Component {
 public:
  static constexpr std::int32_t pickupBurst = 5;
  static constexpr std::int32_t hitBurst = 15;

  std::vector<std::string> lale;
  Ref<SceneObject> crashScreen;
  Ref<SceneObject> BarFillProgressObject;
  Ref<SceneObject> finish_line;
  Ref<SceneObject> bsl;
  Ref<animation::Animator> crashScreenAnimator;
  Ref<ui::Image> BarFillProgress;
  Ref<animation::ParticleEmitter> TheParticles;
  // What a crash left at the body; a continue clears it.
  CrashAftermath aftermath;

  void playCrashScreenAnim();

  void visitFields(FieldVisitor& v) override;
  void onCreate() override;
  void onContactBegin(const Contact& contact) override;
  void onContactEnd(const Contact& contact) override;

 private:
  void removeWithBurst(SceneObject& other, std::int32_t particles);
};

}  // namespace topple
