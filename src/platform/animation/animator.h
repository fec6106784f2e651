#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/animation/animated_property.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/euler_memory.h"
#include "platform/engine/component.h"
#include "platform/engine/content_error.h"

namespace topple::animation {

// Plays one clip at a time on its object and the objects below it. The AnimationSystem advances
// every enabled animator on an active object once per frame, after the work after all per-frame
// work: by game time, so that a clip freezes while time is scaled to 0, or by unscaled time when
// `unscaledTime` is set (a frame counts at most a third of a second either way). A disabled
// animator holds where it is.
//
// Each frame the current clip's curves are written at the new time, then the events whose time
// the advance reached fire in time order: an event at t fires once per pass, in the frame whose
// advance reaches t (one at 0 on the first advance of a pass, one at the end in the frame that
// reaches the end). Handlers may disable or destroy things (destruction waits for the end of the
// frame); one that starts another clip on this animator drops the rest of the old clip's advance.
class Animator : public Component {
 public:
  // A looping clip shorter than this plays once: a long frame must not run thousands of passes.
  static constexpr float minimumLoopDuration = 0.001f;

  Animator() = default;
  // A copy gets the clips and settings, not the playback: it starts with no clip playing.
  Animator(const Animator& other);

  // Starts the first clip with this trigger from its start, replacing the current one, even
  // when it is that same clip. A trigger no clip has does nothing.
  void setTrigger(std::string_view trigger);
  // The same by the clip's name.
  void play(std::string_view clipName);

  // A clip is advancing (false before any, and once a clip that does not loop reached its end).
  bool isPlaying() const { return playing_; }
  // The clip started last (playing or holding its end), or nullptr.
  const AnimationClip* currentClip() const;
  // Seconds into the current pass of the current clip.
  float clipTime() const { return time_; }

  bool unscaledTime() const { return unscaledTime_; }
  void setUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }
  const std::vector<AnimationClip>& clips() const { return clips_; }
  void addClip(AnimationClip clip) { clips_.push_back(std::move(clip)); }

  // What in the clips cannot play as written: unknown properties, paths to no object, missing
  // images or texts, keys out of order, events that cannot run or lie outside their clip. Each
  // pointer is relative to the component's record ("/clips/0/curves/1/property"), the file left
  // empty for the content check to fill in.
  std::vector<ContentFault> problems() const;
  std::vector<ContentFault> contentFaults() const override { return problems(); }

  // One frame's advance; called by the AnimationSystem.
  void animate();
  void advance(float deltaTime);

  void visitFields(FieldVisitor& v) override;
  void onEnable() override;
  void onDisable() override;

 private:
  static constexpr std::size_t none = static_cast<std::size_t>(-1);

  void start(std::size_t clip);
  bool reach(float time);
  void sample(float time);
  bool fireEventsBetween(float after, float upTo);
  void write(SceneObject& target, AnimatedProperty property, float value);

  void curveProblems(const AnimationCurve& curve, const std::string& at, std::vector<ContentFault>& out) const;
  void eventProblems(const AnimationEvent& event, float duration, const std::string& at,
                     std::vector<ContentFault>& out) const;

  std::vector<AnimationClip> clips_;
  bool unscaledTime_ = false;

  std::size_t current_ = none;
  float time_ = 0.0f;
  bool playing_ = false;
  bool freshPass_ = false;       // nothing of this pass was reached yet: events at 0 are still due
  std::uint64_t playCount_ = 0;  // tells a handler's new start from the advance it interrupted
  EulerMemory euler_;
};

}  // namespace topple::animation
