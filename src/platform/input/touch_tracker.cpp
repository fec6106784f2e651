/*
 * Compares the fingers down now with the touches kept from the previous call and gives each touch
 * its phase. Both update and cancel build a new list from touches_ and then replace it. An ended
 * or canceled touch is therefore listed once: the next call finds isDown false and leaves it out.
 */
#include "platform/input/touch_tracker.h"

#include <algorithm>

namespace topple::input {
namespace {

const FingerInput* findFinger(const std::vector<FingerInput>& fingers, int fingerId) {
  auto it =
      std::find_if(fingers.begin(), fingers.end(), [fingerId](const FingerInput& f) { return f.fingerId == fingerId; });
  return it == fingers.end() ? nullptr : &*it;
}

bool isListed(const std::vector<Touch>& touches, int fingerId) {
  return std::any_of(touches.begin(), touches.end(), [fingerId](const Touch& t) { return t.fingerId == fingerId; });
}

Touch followed(const Touch& before, const FingerInput* now) {
  if (now == nullptr) return {before.fingerId, TouchPhase::Ended, before.position, glm::vec2(0.0f)};
  const glm::vec2 delta = now->position - before.position;
  // The comparison is exact: from (10, 10) to (10, 11) is Moved with a delta of (0, 1).
  const TouchPhase phase = now->position == before.position ? TouchPhase::Stationary : TouchPhase::Moved;
  return {before.fingerId, phase, now->position, delta};
}

}  // namespace

void TouchTracker::update(const std::vector<FingerInput>& fingersDown) {
  std::vector<Touch> next;
  // Old touches go first and new fingers are appended, which keeps the order they went down.
  for (const Touch& before : touches_)
    if (before.isDown()) next.push_back(followed(before, findFinger(fingersDown, before.fingerId)));
  // isListed also skips an id a source repeated by mistake.
  for (const FingerInput& finger : fingersDown)
    if (!isListed(next, finger.fingerId))
      next.push_back({finger.fingerId, TouchPhase::Began, finger.position, glm::vec2(0.0f)});
  touches_ = std::move(next);
}

void TouchTracker::cancel() {
  std::vector<Touch> next;
  for (const Touch& before : touches_)
    if (before.isDown()) next.push_back({before.fingerId, TouchPhase::Canceled, before.position, glm::vec2(0.0f)});
  touches_ = std::move(next);
}

}  // namespace topple::input
