#include "course/signs.h"

#include "core/game_manager.h"
#include "course/damage.h"
#include "course/level_cleared.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/physics/contact.h"

namespace topple {
namespace {

const ComponentRegistration<Signs> registration("Signs");

template <class T>
T* componentOf(const Ref<SceneObject>& object) {
  const SceneObject* o = object.get();
  return o ? o->getComponent<T>() : nullptr;
}

}  // namespace

void Signs::visitFields(FieldVisitor& v) {
  v("lale", lale);
  v("crashScreen", crashScreen);
  v("BarFillProgressObject", BarFillProgressObject);
  v("finish_line", finish_line);
  v("bsl", bsl);
  v("crashScreenAnimator", crashScreenAnimator);
  v("BarFillProgress", BarFillProgress);
  v("TheParticles", TheParticles);
}

void Signs::onCreate() {
  const SceneObject* beforeStart = engine().findWithTag("beforestart");
  bsl = beforeStart ? beforeStart->child(0) : nullptr;
  finish_line = engine().findWithTag("finishline");
  crashScreen = engine().findWithTag("crashScreen");
  crashScreenAnimator = componentOf<animation::Animator>(crashScreen);
  BarFillProgressObject = engine().findWithTag("BarProgressFill");
  BarFillProgress = componentOf<ui::Image>(BarFillProgressObject);
  const SceneObject* bronze = object().find("Bronze");
  TheParticles = bronze ? bronze->getComponent<animation::ParticleEmitter>() : nullptr;
}

void Signs::playCrashScreenAnim() { topple::playCrashScreenAnim({bsl, crashScreenAnimator, BarFillProgress}); }

void Signs::onContactBegin(const Contact& contact) {
  SceneObject* other = contact.other;
  if (other == nullptr) return;
  lale = splitTag(other->tag());
  const GameManager* manager = GameManager::singleton.get();
  if (manager == nullptr || manager->GameEnded) return;
  if (other->tag() == "block" || other->tag() == "Diamond") {
    removeWithBurst(*other, pickupBurst);
  } else if (lale.front() == "Death") {
    applyDamage(engine(), lale.size() > 1 ? lale[1] : std::string(), {bsl, crashScreenAnimator, BarFillProgress});
    removeWithBurst(*other, hitBurst);
  }
  runLevelClearedCheck(engine(), finish_line);
}

void Signs::removeWithBurst(SceneObject& other, std::int32_t particles) {
  engine().destroy(&other);
  if (animation::ParticleEmitter* emitter = TheParticles.get()) emitter->emit(particles);
}

}  // namespace topple
