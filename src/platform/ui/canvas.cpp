/*
 * Registers a canvas with the engine's event system when it is enabled and removes it when
 * disabled.
 */
#include "platform/ui/canvas.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/ui/event_system.h"

namespace topple::ui {
namespace {
const ComponentRegistration<Canvas> registration("Canvas");
}  // namespace

void Canvas::visitFields(FieldVisitor& v) { v("sortOrder", sortOrder_); }

// Without an EventSystem at this moment the canvas stays unregistered, and nothing here retries
// before the next onEnable.
void Canvas::onEnable() {
  if (auto* events = engine().system<EventSystem>()) events->addCanvas(*this);
}

void Canvas::onDisable() {
  if (auto* events = engine().system<EventSystem>()) events->removeCanvas(*this);
}

}  // namespace topple::ui
