/*
 * Registers the component under the name GameView and passes its two fields, by name, to a field
 * visitor.
 */
#include "flow/game_view.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/field_visitor.h"
#include "platform/ui/image.h"

namespace topple {
namespace {

const ComponentRegistration<GameView> registration("GameView");

}  // namespace

void GameView::visitFields(FieldVisitor& v) {
  v("BarFillProgress", BarFillProgress);
  v("lastValue", lastValue);
}

}  // namespace topple
