/*
 * Turns each object entering the catch zone into pay, a visual burst and a level check, in that
 * order. onTriggerEnter splits the object's tag into lale, payFor reads the tag to pick a
 * currency, and burstIfVisible swaps a visible object for a short-lived particle clone. Totals
 * live in the GameManager singleton, and two labels per currency are rewritten from it after each
 * payment.
 */
#include "course/check_fall_boxes.h"

#include <glm/gtc/quaternion.hpp>

#include "core/game_manager.h"
#include "core/game_sounds.h"
#include "core/scene_contract.h"
#include "core/scene_helpers.h"
#include "core/totals.h"
#include "course/catch_popups.h"
#include "course/level_cleared.h"
#include "platform/animation/particle_emitter.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"

namespace topple {
namespace {

const ComponentRegistration<CheckFallBoxes> registration("CheckFallBoxes");

}  // namespace

void CheckFallBoxes::visitFields(FieldVisitor& v) {
  v("par", par);
  v("diamond_text", diamond_text);
  v("coin_text", coin_text);
  v("root_diamond_text", root_diamond_text);
  v("root_coin_text", root_coin_text);
  v("finish_line", finish_line);
  v("lale", lale);
}

void CheckFallBoxes::onTriggerEnter(Collider& other) {
  SceneObject& landed = other.object();
  // payFor reads lale.front(), so the split has to come before it.
  lale = contract::splitTag(landed.tag());
  payFor(landed);
  burstIfVisible(landed);
  runLevelClearedCheck(engine(), finish_line);
}

void CheckFallBoxes::payFor(SceneObject& landed) {
  GameManager* manager = GameManager::singleton.get();
  // Without a game manager nothing is paid, sounded or shown, yet the caller still goes on to the
  // burst and the level check.
  if (manager == nullptr) return;
  // A diamond must match the whole tag, while a box is recognised by the first part of its split
  // tag alone.
  if (landed.tag() == contract::tag::diamond) {
    manager->main_diamond = addedToTotal(manager->main_diamond, 1);
    setLabel(diamond_text, std::to_string(manager->main_diamond));
    setLabel(root_diamond_text, std::to_string(manager->main_diamond));
    sounds::play(engine(), sounds::diamond);
    CatchPopups::show(engine(), landed.position(), CatchPopups::diamondColor);
    engine().destroy(&landed);
  } else if (lale.front() == contract::boxTagPrefix) {
    manager->main_coin = addedToTotal(manager->main_coin, 1);
    setLabel(coin_text, std::to_string(manager->main_coin));
    setLabel(root_coin_text, std::to_string(manager->main_coin));
    sounds::play(engine(), sounds::coin);
    CatchPopups::show(engine(), landed.position(), CatchPopups::coinColor);
    engine().destroy(&landed);
  }
}

// An object without a renderer counts as unseen: it stays where it fell.
void CheckFallBoxes::burstIfVisible(SceneObject& landed) {
  const auto* renderer = landed.getComponent<render::MeshRenderer>();
  if (renderer == nullptr || !renderer->isVisible()) return;
  engine().destroy(&landed);
  // The object is already given up for destruction here, so an empty list or an empty slot in it
  // costs only the burst.
  if (par.empty()) return;
  const SceneObject* burstTemplate = par[engine().random().range(0, static_cast<int>(par.size()))].get();
  if (burstTemplate == nullptr) return;
  SceneObject* burst = engine().instantiate(*burstTemplate, landed.position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (auto* emitter = burst->getComponent<animation::ParticleEmitter>()) emitter->play();
  // The clone is handed over for delayed destruction as soon as it exists, so nothing here has to
  // keep track of it.
  engine().destroy(burst, burstLifetime);
}

}  // namespace topple
