/*
 * Plays one clip at a time: setTrigger or play picks it, animate feeds in the frame's time, and
 * advance splits that time at the clip's end. For each stretch reach writes the curves first and
 * then fires the events passed. Both can run code that starts another clip or removes the
 * animator, so reach and fireEventsBetween compare playCount_ and a Ref to themselves before going
 * on. Enabling and disabling join and leave the AnimationSystem, while problems reports content
 * that playback would skip in silence.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "platform/animation/animation_system.h"
#include "platform/engine/binding.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"

namespace topple::animation {
namespace {

const ComponentRegistration<Animator> registration("Animator");

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The curve's object: a path of names below the animator's object, "" for that object.
SceneObject* curveTarget(SceneObject& animated, const std::string& path) {
  return path.empty() ? &animated : animated.find(path);
}

// "0.25", not std::to_string's "0.250000".
std::string seconds(float value) {
  // Six significant digits with sign and exponent fit well within 32 characters.
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// Shared by firing and by eventProblems, so the check looks at the very binding that will be
// called.
Binding eventBinding(SceneObject& animated, const AnimationEvent& event) {
  return {&animated, event.component, event.operation, event.argument};
}

}  // namespace

// Copies only the content; the clip being played and its position are not taken over.
Animator::Animator(const Animator& other)
    : Component(other), clips_(other.clips_), unscaledTime_(other.unscaledTime_) {}

void Animator::setTrigger(std::string_view trigger) {
  // Clips started only by play have an empty trigger, so an empty name would start the first of
  // them.
  if (trigger.empty()) return;
  const auto it =
      std::find_if(clips_.begin(), clips_.end(), [trigger](const AnimationClip& c) { return c.trigger == trigger; });
  // The first match wins, and an unknown trigger leaves the current clip running.
  if (it != clips_.end()) start(static_cast<std::size_t>(it - clips_.begin()));
}

void Animator::play(std::string_view clipName) {
  const auto it =
      std::find_if(clips_.begin(), clips_.end(), [clipName](const AnimationClip& c) { return c.name == clipName; });
  if (it != clips_.end()) start(static_cast<std::size_t>(it - clips_.begin()));
}

const AnimationClip* Animator::currentClip() const { return current_ == none ? nullptr : &clips_[current_]; }

// Only sets state; curves are written at the next advance. The count rises even when the same clip
// restarts, which is how an advance in progress notices a restart that current_ alone would not
// show.
void Animator::start(std::size_t clip) {
  current_ = clip;
  time_ = 0.0f;
  playing_ = true;
  freshPass_ = true;
  ++playCount_;
}

void Animator::animate() {
  const Time& time = engine().time();
  advance(unscaledTime_ ? time.unscaledDeltaTime : time.deltaTime);
}

void Animator::advance(float deltaTime) {
  // Unscaled time is not held to the engine's longest frame; a stall must not run a loop for ever.
  const float step = std::isfinite(deltaTime) ? std::clamp(deltaTime, 0.0f, Time::maximumDeltaTime) : 0.0f;
  // A frozen clip writes nothing, so code may change what it animates while time stands still.
  if (!playing_ || (step == 0.0f && !freshPass_)) return;
  const float end = std::max(clips_[current_].duration, 0.0f);
  // A looping clip below the minimum plays once instead, since subtracting a tiny or zero length
  // would keep the loop below turning.
  const bool loops = clips_[current_].loop && end >= minimumLoopDuration;
  float target = time_ + step;
  // With a 1 s clip at 0.98 and a step of 0.05, target is 1.03: the first round reaches 1, the
  // second starts a fresh pass and reaches about 0.03. No time is lost at the seam, and events on
  // both sides of it fire.
  for (;;) {
    const float to = std::min(target, end);
    // When reach gives false the animator may be gone, so no member is touched after it.
    if (!reach(to) || to < end) return;
    if (!loops) {
      // current_ stays set, so currentClip still names the finished clip.
      playing_ = false;
      return;
    }
    target -= end;
    time_ = 0.0f;
    freshPass_ = true;
  }
}

// Moves the pass to `time`: writes the curves there, then fires what lies between. False when
// the animator is gone or a handler started another clip, so the interrupted advance stops.
bool Animator::reach(float time) {
  // Events count as due when later than this. Minus infinity lets an event at 0 fire on a fresh
  // pass; otherwise the previous stop is left out, so its events do not fire twice.
  const float after = freshPass_ ? -std::numeric_limits<float>::infinity() : time_;
  // Stored before any outside code runs; storing afterwards would overwrite the state of a clip
  // started by a handler.
  time_ = time;
  freshPass_ = false;
  const Ref<Animator> self(this);
  const std::uint64_t playing = playCount_;
  sample(time);
  // The Ref is tested first, because playCount_ cannot be read once the animator is gone.
  if (!self || playCount_ != playing) return false;
  return fireEventsBetween(after, time);
}

void Animator::sample(float time) {
  // Held in a local because a write may start another clip and change current_.
  const std::size_t clip = current_;
  const std::uint64_t playing = playCount_;
  // By index: writing "active" runs enable and disable moments, whose code may reach this animator.
  for (std::size_t i = 0; i < clips_[clip].curves.size() && playCount_ == playing; ++i) {
    const AnimationCurve& curve = clips_[clip].curves[i];
    SceneObject* target = curveTarget(object(), curve.path);
    const std::optional<AnimatedProperty> property = AnimatedProperty::parse(curve.property);
    // A curve that cannot be applied is passed over and the others still play; curveProblems
    // reports each of these cases.
    if (target == nullptr || !property || curve.keys.empty()) continue;
    write(*target, *property, curve.valueAt(time));
  }
}

bool Animator::fireEventsBetween(float after, float upTo) {
  const std::vector<AnimationEvent>& events = clips_[current_].events;
  // Collected before anything is called. Moving from 0.2 to 0.5 takes an event at 0.5 but not one
  // at 0.2.
  std::vector<std::size_t> due;
  for (std::size_t i = 0; i < events.size(); ++i)
    if (events[i].time > after && events[i].time <= upTo) due.push_back(i);
  // Stable, so events at the same time fire in the clip's own order.
  std::stable_sort(due.begin(), due.end(),
                   [&events](std::size_t a, std::size_t b) { return events[a].time < events[b].time; });

  const Ref<Animator> self(this);
  const std::uint64_t playing = playCount_;
  const std::size_t clip = current_;
  for (std::size_t i : due) {
    eventBinding(object(), clips_[clip].events[i]).call();
    // A restart or removal drops the remaining due events.
    if (!self || playCount_ != playing) return false;
  }
  return true;
}

void Animator::write(SceneObject& target, AnimatedProperty property, float value) {
  using Kind = AnimatedProperty::Kind;
  const int c = property.channel;
  switch (property.kind) {
    case Kind::Active:
      target.setActive(value >= 0.5f);
      return;
    case Kind::Position: {
      // One curve drives one channel, so the other two are read back and kept; curves for x and y
      // on one object then add up instead of undoing each other.
      glm::vec3 position = target.localPosition();
      position[c] = value;
      target.setLocalPosition(position);
      return;
    }
    case Kind::Rotation: {
      glm::vec3 angles = euler_.anglesOf(target);
      angles[c] = value;
      euler_.write(target, angles);
      return;
    }
    case Kind::Scale: {
      glm::vec3 scale = target.localScale();
      scale[c] = value;
      target.setLocalScale(scale);
      return;
    }
    case Kind::Component:
      // Never null here: parse sets the pointer whenever it returns this kind.
      property.component->write(target, c, value);
      return;
  }
}

std::vector<ContentFault> Animator::problems() const {
  std::vector<ContentFault> found;
  for (std::size_t i = 0; i < clips_.size(); ++i) {
    const AnimationClip& clip = clips_[i];
    const std::string at = "/clips/" + std::to_string(i);
    // Written as a negation so that a duration that is not a number is reported too. The limit is
    // the one advance uses to decide whether to loop.
    if (clip.loop && !(clip.duration >= minimumLoopDuration))
      found.push_back({"", at + "/duration",
                       "a looping clip lasts at least " + seconds(minimumLoopDuration) + " s, this one " +
                           seconds(clip.duration) + " s"});
    // The later clip gets the fault, as setTrigger takes the first. A third clip with the same
    // trigger gets two faults, one for each earlier clip.
    for (std::size_t j = 0; j < i; ++j)
      if (!clip.trigger.empty() && clips_[j].trigger == clip.trigger)
        found.push_back({"", at + "/trigger",
                         "trigger " + quoted(clip.trigger) + " already starts clip " + quoted(clips_[j].name)});
    for (std::size_t j = 0; j < clip.curves.size(); ++j)
      curveProblems(clip.curves[j], at + "/curves/" + std::to_string(j), found);
    for (std::size_t j = 0; j < clip.events.size(); ++j)
      eventProblems(clip.events[j], clip.duration, at + "/events/" + std::to_string(j), found);
  }
  return found;
}

void Animator::curveProblems(const AnimationCurve& curve, const std::string& at, std::vector<ContentFault>& out) const {
  // A fault in the keys does not end the check, but an unknown property or a missing object does,
  // as the steps after it need both.
  if (curve.keys.empty()) out.push_back({"", at + "/keys", "a curve needs at least one key"});
  else if (!curve.keysInOrder()) out.push_back({"", at + "/keys", "keys must be in time order"});

  const std::optional<AnimatedProperty> property = AnimatedProperty::parse(curve.property);
  if (!property) {
    out.push_back({"", at + "/property",
                   "unknown property " + quoted(curve.property) + " (" + AnimatedProperty::knownNames() + ")"});
    return;
  }
  const SceneObject* target = curveTarget(object(), curve.path);
  if (target == nullptr) {
    out.push_back({"", at + "/path", "no object " + quoted(curve.path) + " below " + quoted(object().path())});
    return;
  }
  // Only registered component values are checked; the active flag and the transform belong to the
  // object itself.
  if (property->component != nullptr && !property->component->present(*target))
    out.push_back(
        {"", at + "/property", quoted(target->path()) + " has no " + std::string(property->component->component)});
}

void Animator::eventProblems(const AnimationEvent& event, float duration, const std::string& at,
                             std::vector<ContentFault>& out) const {
  // Both ends are allowed, matching playback, which fires events at 0 and at the duration. An
  // event later than that would never be reached.
  if (!(event.time >= 0.0f && event.time <= std::max(duration, 0.0f)))
    out.push_back(
        {"", at + "/time",
         "an event at " + seconds(event.time) + " s lies outside its clip (0 to " + seconds(duration) + " s)"});
  if (const std::optional<std::string> problem = eventBinding(object(), event).problem())
    out.push_back({"", at, *problem});
}

// Playback state is not visited, just as the copy constructor leaves it behind.
void Animator::visitFields(FieldVisitor& v) {
  v("unscaledTime", unscaledTime_);
  v("clips", clips_);
}

void Animator::onEnable() {
  // Without an AnimationSystem the animator gets no turn, so a started clip stays at its
  // beginning.
  if (auto* system = engine().system<AnimationSystem>()) system->add(*this);
}

void Animator::onDisable() {
  if (auto* system = engine().system<AnimationSystem>()) system->remove(*this);
}

}  // namespace topple::animation
