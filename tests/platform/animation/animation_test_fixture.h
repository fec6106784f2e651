/*
 * Gives the animation tests an engine with an animation system, short builders for clips, curves
 * and events, and a probe component that records the operations clip events call. A test makes an
 * object with animated(), starts a clip by its trigger, runs frames and then compares the probe's
 * list.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"

namespace topple::animation {

// What clip events call: each operation writes "<operation>[ argument]@<frame>" into `calls`,
// then runs the test's reaction.
class AnimationProbe : public Component {
 public:
  void Mark() { note("Mark"); }
  void Count(std::int32_t n) { note("Count " + std::to_string(n)); }
  void Say(std::string text) { note("Say " + text); }

  std::vector<std::string> calls;
  std::function<void()> react;

 private:
  void note(const std::string& call) {
    calls.push_back(call + "@" + std::to_string(engine().time().frameCount));
    // Last, so that the reaction can read its own call from the end of the list.
    if (react) react();
  }
};

inline const ComponentRegistration<AnimationProbe> animationProbeRegistration =
    ComponentRegistration<AnimationProbe>("AnimationProbe")
        .operation("Mark", &AnimationProbe::Mark)
        .operation("Count", &AnimationProbe::Count)
        .operation("Say", &AnimationProbe::Say);

// Keys are (time in seconds, value) pairs, and an empty path means the animator's own object.
inline AnimationCurve curve(std::string path, std::string property, std::vector<glm::vec2> keys) {
  return {std::move(path), std::move(property), std::move(keys)};
}

inline AnimationEvent event(float time, std::string operation, OpArg argument = {}) {
  return {time, "AnimationProbe", std::move(operation), BindingArgument::of(argument)};
}

// The name serves as the trigger too, so setTrigger("go") starts the clip named "go".
inline AnimationClip clip(std::string name, float duration, bool loop = false, std::vector<AnimationCurve> curves = {},
                          std::vector<AnimationEvent> events = {}) {
  return {name, name, duration, loop, std::move(curves), std::move(events)};
}

// An engine with an animation system; frames of a given length in seconds.
class AnimationTest : public testing::Test {
 protected:
  // A fixed step of a million seconds is far longer than the frames run here, which keeps fixed
  // updates out of the tests.
  AnimationTest() { engine.time().fixedDeltaTime = 1.0e6f; }

  // An object with a probe and an animator holding these clips.
  Animator* animated(const std::string& name, std::vector<AnimationClip> clips, SceneObject* parent = nullptr) {
    SceneObject* object = engine.createObject(name, parent);
    object->addComponent<AnimationProbe>();
    auto* animator = object->addComponent<Animator>();
    for (AnimationClip& c : clips) animator->addClip(std::move(c));
    return animator;
  }
  static AnimationProbe& probeOf(const Animator* animator) {
    return *animator->object().getComponent<AnimationProbe>();
  }

  void frames(int count, float seconds) {
    for (int i = 0; i < count; ++i) engine.runFrame(seconds);
  }

  Engine engine;
  // Declared after the engine because its initializer uses it; the engine owns the system.
  AnimationSystem& system = engine.addSystem(std::make_unique<AnimationSystem>());
};

}  // namespace topple::animation
