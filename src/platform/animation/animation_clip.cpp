/*
 * Hands the fields of a clip to a visitor under their keys, nested curves and events included.
 */
#include "platform/animation/animation_clip.h"

#include "platform/engine/field_visitor.h"

namespace topple::animation {

void AnimationClip::visitFields(FieldVisitor& v) {
  v("name", name);
  v("trigger", trigger);
  v("duration", duration);
  v("loop", loop);
  v("curves", curves);
  v("events", events);
}

}  // namespace topple::animation
