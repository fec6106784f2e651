/*
 * Evaluates a curve by linear interpolation between the two keys around a time, and checks the key
 * order.
 */
#include "platform/animation/animation_curve.h"

#include <algorithm>

#include "platform/engine/field_visitor.h"

namespace topple::animation {

float AnimationCurve::valueAt(float time) const {
  if (keys.empty()) return 0.0f;
  // A linear search: curves hold a handful of keys, and it stays defined on unordered ones.
  const auto next = std::find_if(keys.begin(), keys.end(), [time](glm::vec2 key) { return key.x > time; });
  if (next == keys.begin()) return next->y;
  if (next == keys.end()) return keys.back().y;
  const glm::vec2 before = *(next - 1);
  const glm::vec2 after = *next;
  if (after.x <= before.x) return after.y;
  // Keys [1, 10] and [3, 20] at time 1.5 give t = 0.5 / 2 = 0.25 and the value 12.5.
  const float t = (time - before.x) / (after.x - before.x);
  return before.y + (after.y - before.y) * t;
}

bool AnimationCurve::keysInOrder() const {
  return std::is_sorted(keys.begin(), keys.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x; });
}

void AnimationCurve::visitFields(FieldVisitor& v) {
  v("path", path);
  v("property", property);
  v("keys", keys);
}

}  // namespace topple::animation
