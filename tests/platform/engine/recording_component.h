#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"

namespace topple::enginetest {

// Every moment the recorders received, in order, as "<object name>:<moment>".
using MomentLog = std::vector<std::string>;

// A component that writes each moment it gets into the test's log, then runs the test's reaction
// to that moment (disable a neighbour, destroy something, ...). Reactions to creation moments
// must be set before the component is attached: stage it (EngineTest::stageRecorder).
class Recorder : public Component {
 public:
  static inline MomentLog* log = nullptr;
  std::function<void(Recorder&, std::string_view moment)> react;

  void onCreate() override { note("create"); }
  void onStart() override { note("start"); }
  void onFrame() override { note("frame"); }
  void onLateFrame() override { note("late"); }
  void onPhysicsStep() override { note("physics"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void onAppPause(bool paused) override { note(paused ? "pause" : "resume"); }
  void onAppFocus(bool focused) override { note(focused ? "focus" : "blur"); }
  void onAppQuit() override { note("quit"); }
  void onDestroy() override { note("destroy"); }

 private:
  void note(std::string_view moment) {
    if (log != nullptr) log->push_back(object().name() + ":" + std::string(moment));
    if (react) react(*this, moment);
  }
};

// An engine, a log that the recorders write to, and shorthands for building small scenes.
// Public, so that tables of cases may hold functions that build on it.
class EngineTest : public testing::Test {
 public:
  EngineTest() {
    Recorder::log = &log;
    // Physics steps stay out of the logs unless a test sets a step length it can count on.
    engine.time().fixedDeltaTime = 1.0e6f;
  }
  ~EngineTest() override { Recorder::log = nullptr; }

  // An object of the open scene with a recorder; its creation moments run at once.
  SceneObject* recorded(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject* object = engine.createObject(name, parent);
    object->addComponent<Recorder>();
    return object;
  }

  // A staged object (not yet in the scene) with a recorder that reacts from its first moment.
  SceneObject* stagedRecorded(const std::string& name, std::function<void(Recorder&, std::string_view)> react = {}) {
    SceneObject* object = engine.createStaged(name);
    stageRecorder(object, std::move(react));
    return object;
  }

  Recorder* stageRecorder(SceneObject* object, std::function<void(Recorder&, std::string_view)> react) {
    auto recorder = std::make_unique<Recorder>();
    recorder->react = std::move(react);
    return static_cast<Recorder*>(
        engine.stageComponent(object, std::move(recorder), ComponentRegistry::instance().typeFor<Recorder>()));
  }

  static Recorder& recorderOf(SceneObject* object) { return *object->getComponent<Recorder>(); }

  // The moments logged since the last call.
  MomentLog take() { return std::exchange(log, {}); }

  void frame(float seconds = 1.0f / 60.0f) { engine.runFrame(seconds); }

  static std::size_t indexOf(const MomentLog& moments, const std::string& entry) {
    return static_cast<std::size_t>(std::find(moments.begin(), moments.end(), entry) - moments.begin());
  }

  MomentLog log;
  Engine engine;
};

}  // namespace topple::enginetest
