/*
 * Finds the screens, health bar and finish line by tag on creation, then sorts each contact of the
 * shooter body by the other party's tag. During the run a recognised object is removed with a
 * particle burst, and a box may first do damage through applyDamage. After the run has ended
 * contacts go to the aftermath, which onContactEnd keeps up to date.
 */
#include "course/signs.h"

#include "core/game_manager.h"
#include "core/scene_contract.h"
#include "course/damage.h"
#include "course/level_cleared.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/physics/contact.h"

namespace topple {
namespace {

const ComponentRegistration<Signs> registration("Signs");

// Passes a missing object on as a null component, so onCreate can chain lookups without testing
// each one.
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

// The lookups overwrite whatever these fields held, and one that finds nothing leaves its
// reference empty. The order matters within each pair: the animator comes from crashScreen and the
// bar image from BarFillProgressObject, so the object must be found first.
void Signs::onCreate() {
  const SceneObject* beforeStart = engine().findWithTag(contract::tag::beforeStart);
  bsl = beforeStart ? beforeStart->child(contract::preLevelPanelChild) : nullptr;
  finish_line = engine().findWithTag(contract::tag::finishLine);
  crashScreen = engine().findWithTag(contract::tag::crashScreen);
  crashScreenAnimator = componentOf<animation::Animator>(crashScreen);
  BarFillProgressObject = engine().findWithTag(contract::tag::healthBar);
  BarFillProgress = componentOf<ui::Image>(BarFillProgressObject);
  const SceneObject* bronze = object().find(contract::particlesName);
  TheParticles = bronze ? bronze->getComponent<animation::ParticleEmitter>() : nullptr;
}

void Signs::playCrashScreenAnim() { topple::playCrashScreenAnim({bsl, crashScreenAnimator, BarFillProgress}); }

void Signs::onContactBegin(const Contact& contact) {
  SceneObject* other = contact.other;
  if (other == nullptr) return;
  lale = contract::splitTag(other->tag());
  const GameManager* manager = GameManager::singleton.get();
  if (manager == nullptr) return;
  // The burst and the level-cleared check are skipped as well, so the object stays in the scene
  // after the run.
  if (manager->GameEnded) {
    aftermath.contactBegan(*other);
    return;
  }
  // These two are matched by the whole tag and tested before the box prefix, so they never reach
  // applyDamage.
  if (other->tag() == contract::tag::block || other->tag() == contract::tag::diamond) {
    removeWithBurst(*other, pickupBurst);
  } else if (lale.front() == contract::boxTagPrefix) {
    // Only the harm depends on the grace; the box below is removed with its burst of 15 particles
    // in both cases.
    if (!aftermath.inGrace(engine()))
      applyDamage(engine(), lale.size() > 1 ? lale[1] : std::string(), {bsl, crashScreenAnimator, BarFillProgress});
    removeWithBurst(*other, hitBurst);
  }
  runLevelClearedCheck(engine(), finish_line);
}

void Signs::onContactEnd(const Contact& contact) { aftermath.contactEnded(contact.other); }

// An empty emitter reference loses only the particles; the object is destroyed regardless.
void Signs::removeWithBurst(SceneObject& other, std::int32_t particles) {
  engine().destroy(&other);
  if (animation::ParticleEmitter* emitter = TheParticles.get()) emitter->emit(particles);
}

}  // namespace topple
