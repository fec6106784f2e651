/*
 * Hands the event's time, component, operation and argument to a visitor under their keys.
 */
#include "platform/animation/animation_event.h"

#include "platform/engine/field_visitor.h"

namespace topple::animation {

void AnimationEvent::visitFields(FieldVisitor& v) {
  v("time", time);
  v("component", component);
  v("operation", operation);
  v("argument", argument);
}

}  // namespace topple::animation
