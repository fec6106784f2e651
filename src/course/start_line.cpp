/*
 * Looks up the pristine copy under `temp_cubes` on each trigger entry and switches it off. No
 * reference to the copy is kept between entries, so one replaced during play is still found.
 */
#include "course/start_line.h"

#include "core/scene_contract.h"
#include "core/scene_helpers.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/field_visitor.h"
#include "platform/engine/scene_object.h"

namespace topple {
namespace {

const ComponentRegistration<StartLine> registration("StartLine");

}  // namespace

void StartLine::visitFields(FieldVisitor& v) { v("temp_cubes", temp_cubes); }

void StartLine::onTriggerEnter(Collider&) {
  SceneObject* copy = childOf(temp_cubes, contract::pristineCopyChild);
  if (copy != nullptr && copy->activeSelf()) copy->setActive(false);
}

}  // namespace topple
