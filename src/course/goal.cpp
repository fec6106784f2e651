/*
 * Ends the run as finished when the shooter body arrives, whether by solid contact or by trigger
 * entry. Both hooks lead to touchedBy, which hides the continue button, ends the run through the
 * game manager and then stores its two totals.
 */
#include "course/goal.h"

#include "core/game_manager.h"
#include "core/game_sounds.h"
#include "core/save_load_cache.h"
#include "core/scene_contract.h"
#include "core/scene_helpers.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/field_visitor.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"

namespace topple {
namespace {

const ComponentRegistration<Goal> registration("Goal");

}  // namespace

void Goal::visitFields(FieldVisitor& v) { v("keepgoin_button", keepgoin_button); }

void Goal::onContactBegin(const Contact& contact) {
  if (contact.other != nullptr) touchedBy(*contact.other);
}

void Goal::onTriggerEnter(Collider& other) { touchedBy(other.object()); }

void Goal::touchedBy(const SceneObject& other) {
  // Boxes, bullets and whatever else carries a different tag leave the goal untouched.
  if (other.tag() != contract::tag::shooterBody) return;
  setActive(keepgoin_button, false);
  GameManager* manager = GameManager::singleton.get();
  // The button is already hidden by now; without a manager there is no run to end and no total to
  // save.
  if (manager == nullptr) return;
  manager->EndGame(1);
  sounds::play(engine(), sounds::levelComplete);
  // The only place where the totals paid by fallen boxes are kept; they reach disk at the next sync.
  SaveLoadCache::Save(SaveLoadCache::main, "diamond", manager->main_diamond);
  SaveLoadCache::Save(SaveLoadCache::main, "coin", manager->main_coin);
}

}  // namespace topple
