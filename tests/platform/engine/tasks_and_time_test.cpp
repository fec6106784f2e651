/*
 * Checks when the engine resumes coroutine tasks, how its clock turns frame lengths into game time
 * and fixed steps, and how its random numbers repeat. The tasks raise a counter or write to the
 * log around each wait, so the count after some frames tells how far a task got. A task runs to
 * its first wait inside startTask and is resumed in later frames between the per-frame work and
 * the late work. The clock test makes a new Engine for each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/recording_component.h"

namespace topple::enginetest {
namespace {

// Adds nothing to Component; it exists to own tasks.
class TaskHolder : public Component {};

class StepCounter : public Component {
 public:
  // Shared by all instances, so a test has to reset it before counting.
  static inline int steps = 0;
  void onPhysicsStep() override { ++steps; }
};

// Counts its steps into `steps`, waiting for the next frame between them.
Task countFrames(int& steps) {
  for (;;) {
    ++steps;
    co_await NextFrame{};
  }
}

// The name is taken by value so that the coroutine keeps its own copy: the caller's temporary is
// gone by the second step. The log is a reference and must outlive the task.
Task logSteps(MomentLog& log, std::string name) {
  for (int i = 0;; ++i) {
    log.push_back(name + ":step" + std::to_string(i));
    co_await NextFrame{};
  }
}

Task stepAfterWait(int& steps, float seconds) {
  ++steps;
  co_await WaitForSeconds{seconds};
  ++steps;
}

Task stepWhen(int& steps, std::function<bool()> condition) {
  ++steps;
  co_await WaitUntil{std::move(condition)};
  ++steps;
}

// Deactivates its own object after `stepsFirst` steps, then would step again if it were resumed.
Task deactivateOwnObject(int& steps, SceneObject& object, int stepsFirst) {
  for (int i = 0; i < stepsFirst; ++i) {
    ++steps;
    co_await NextFrame{};
  }
  // This runs inside the task that the call causes to be dropped, so the engine must let the
  // current step reach its next wait before it discards the coroutine.
  object.setActive(false);
  ++steps;  // the rest of this step still runs
  co_await NextFrame{};
  ++steps;
}

using EngineTasks = EngineTest;

TEST_F(EngineTasks, FirstStepRunsAtOnceLaterStepsAfterPerFrameWorkOfLaterFrames) {
  SceneObject* a = recorded("a");
  frame();
  take();
  // The task is started from within per-frame work, so the log shows its first step between
  // "a:frame" and "a:late". There is no step1 in that frame: a new task is not resumed in the
  // frame that started it.
  recorderOf(a).react = [this](Recorder& self, std::string_view moment) {
    if (moment != "frame") return;
    self.startTask(logSteps(log, "t"));
    self.react = {};
  };
  frame();
  EXPECT_EQ(take(), MomentLog({"a:frame", "t:step0", "a:late"}));
  frame();
  EXPECT_EQ(take(), MomentLog({"a:frame", "t:step1", "a:late"}));
}

TEST_F(EngineTasks, WaitForSecondsCountsGameTime) {
  struct Case {
    float timeScale;
    int framesWaiting;  // frames of 0.25 s after the start that still wait out 0.5 s
  };
  // At full speed the two frames add 0.25 + 0.25 = 0.5, so one frame still waits. At half speed
  // each adds 0.125, so three frames wait and the fourth resumes. When frozen, no number of frames
  // is enough. These fractions are exact in binary, so the sums reach 0.5 without rounding.
  for (const Case c : {Case{1.0f, 1}, Case{0.5f, 3}, Case{0.0f, 50}}) {
    SCOPED_TRACE(c.timeScale);
    engine.time().timeScale = c.timeScale;
    int steps = 0;
    engine.createObject("o")->addComponent<TaskHolder>()->startTask(stepAfterWait(steps, 0.5f));
    for (int i = 0; i < c.framesWaiting; ++i) frame(0.25f);
    EXPECT_EQ(steps, 1);
    if (c.timeScale == 0.0f) {
      // The frozen frames added nothing, so the whole 0.5 s is still to wait: this frame and the
      // next one cover it.
      engine.time().timeScale = 1.0f;
      frame(0.25f);
    }
    frame(0.25f);
    EXPECT_EQ(steps, 2);
  }
}

TEST_F(EngineTasks, WaitUntilIsCheckedAfterPerFrameWorkEachFrame) {
  bool ready = false;
  int steps = 0;
  SceneObject* a = recorded("a");
  a->getComponent<Recorder>()->startTask(stepWhen(steps, [&] { return ready; }));
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(steps, 1);
  // Set during this frame's per-frame work: the task resumes in the same frame.
  recorderOf(a).react = [&](Recorder&, std::string_view moment) {
    if (moment == "frame") ready = true;
    if (moment == "late") {
      // Late work of the same frame already sees the second step.
      EXPECT_EQ(steps, 2);
    }
  };
  frame();
  EXPECT_EQ(steps, 2);
}

TEST_F(EngineTasks, DroppedWhenOwnerGoesOrItsObjectDeactivatesNotWhenDisabled) {
  struct Case {
    const char* name;
    std::function<void(Engine&, SceneObject&, Component&)> act;
    bool keepsRunning;
  };
  const std::vector<Case> cases = {
      {"deactivate object", [](Engine&, SceneObject& o, Component&) { o.setActive(false); }, false},
      {"deactivate parent", [](Engine&, SceneObject& o, Component&) { o.parent()->setActive(false); }, false},
      {"destroy component", [](Engine& e, SceneObject&, Component& c) { e.destroy(&c); }, false},
      {"destroy object", [](Engine& e, SceneObject& o, Component&) { e.destroy(&o); }, false},
      {"disable component", [](Engine&, SceneObject&, Component& c) { c.setEnabled(false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* parent = engine.createObject("parent");
    SceneObject* object = engine.createObject("o", parent);
    auto* holder = object->addComponent<TaskHolder>();
    const Ref<SceneObject> objectRef(object);
    int steps = 0;
    holder->startTask(countFrames(steps));
    frame();
    // One step was taken in startTask and one in the frame.
    ASSERT_EQ(steps, 2);
    c.act(engine, *object, *holder);
    frame();
    frame();
    if (c.keepsRunning) {
      EXPECT_EQ(steps, 4);
      continue;
    }
    // The destroyed ones got the frame in which they were destroyed.
    EXPECT_LE(steps, 3);
    const int stepsBefore = steps;
    parent->setActive(true);
    // The Ref is false if the case destroyed the object, and the plain pointer must not be used
    // then. The parent is not destroyed in any of the cases.
    if (objectRef) object->setActive(true);
    frame();
    EXPECT_EQ(steps, stepsBefore) << "reactivation does not bring a task back";
  }
}

TEST_F(EngineTasks, TaskMayDeactivateItsOwnObject) {
  // With 0 the object is deactivated during the first step, still inside startTask. With 2 that
  // happens when a later frame resumes the task: two steps, then the one that deactivates, make 3.
  for (const int stepsFirst : {0, 2}) {
    SCOPED_TRACE(stepsFirst);
    SceneObject* object = engine.createObject("o");
    int steps = 0;
    object->addComponent<TaskHolder>()->startTask(deactivateOwnObject(steps, *object, stepsFirst));
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(steps, stepsFirst + 1);
    EXPECT_FALSE(object->activeSelf());
  }
}

TEST_F(EngineTasks, NotStartedOnAnInactiveObject) {
  SceneObject* object = engine.createObject("o");
  auto* holder = object->addComponent<TaskHolder>();
  object->setActive(false);
  int steps = 0;
  // Not even the first step runs here. Calling countFrames only creates the coroutine; its body
  // waits for startTask, which drops it on an inactive object. Activating the object later does
  // not bring it back.
  holder->startTask(countFrames(steps));
  object->setActive(true);
  frame();
  EXPECT_EQ(steps, 0);
}

using EngineTime = EngineTest;

TEST_F(EngineTime, FixedStepsCountWholeStepsOfScaledTime) {
  struct Case {
    const char* name;
    float frameSeconds;
    int frames;
    float timeScale;
    int expectedSteps;
  };
  // One second gives 50 steps, so a step is 0.02 s. The 5 s stall is cut to a third of a second,
  // which holds 16.67 steps, and only the 16 whole ones run.
  for (const Case c :
       {Case{"a second at 60 fps", 1.0f / 60.0f, 60, 1.0f, 50}, Case{"half speed", 1.0f / 60.0f, 60, 0.5f, 25},
        Case{"frozen", 1.0f / 60.0f, 60, 0.0f, 0}, Case{"a stall counts as a third of a second", 5.0f, 1, 1.0f, 16}}) {
    SCOPED_TRACE(c.name);
    Engine fresh;
    fresh.time().timeScale = c.timeScale;
    StepCounter::steps = 0;
    fresh.createObject("body")->addComponent<StepCounter>();
    for (int i = 0; i < c.frames; ++i) fresh.runFrame(c.frameSeconds);
    EXPECT_EQ(StepCounter::steps, c.expectedSteps);
    // The limit applies to the real frame length, before scaling.
    const float scaledFrame = std::min(c.frameSeconds, Time::maximumDeltaTime) * c.timeScale;
    EXPECT_FLOAT_EQ(fresh.time().deltaTime, scaledFrame);
    EXPECT_NEAR(fresh.time().time, static_cast<double>(scaledFrame) * c.frames, 1e-5);
    // Unscaled time is neither limited nor scaled: the stall adds its full 5 s.
    EXPECT_NEAR(fresh.time().unscaledTime, static_cast<double>(c.frameSeconds) * c.frames, 1e-5);
    EXPECT_EQ(fresh.time().frameCount, c.frames);
  }
}

TEST(EngineRandom, SameSeedSameSequenceAndReseedStartsOver) {
  auto draw = [](Random& r) {
    std::vector<float> values;
    // Mixes a float and an integer draw from the same generator, so one comparison covers both
    // kinds.
    for (int i = 0; i < 16; ++i) values.push_back(r.range(-1.0f, 1.0f) + static_cast<float>(r.range(0, 1000)));
    return values;
  };
  Random a(42), b(42), c(43);
  const auto first = draw(a);
  EXPECT_EQ(first, draw(b));
  EXPECT_NE(first, draw(c));
  a.reseed(42);
  EXPECT_EQ(first, draw(a));

  EngineSettings settings;
  settings.seed = 42;
  Engine engine(settings);
  // The engine's own generator must give the same first values as a new Random(42), so nothing may
  // draw from it while the engine is being set up.
  EXPECT_EQ(first, draw(engine.random()));
}

TEST(EngineRandom, RangesStayInBoundsAndReachBothEnds) {
  Random r(7);
  std::set<std::int32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::int32_t v = r.range(-2, 3);
    ASSERT_GE(v, -2);
    // The integer range leaves out its upper end, while the float range below may return it.
    ASSERT_LT(v, 3);
    seen.insert(v);
    const float f = r.range(0.5f, 0.75f);
    ASSERT_GE(f, 0.5f);
    ASSERT_LE(f, 0.75f);
  }
  // With 2000 draws over five values, each is expected about 400 times. The seed is fixed, so the
  // outcome does not change from run to run.
  EXPECT_EQ(seen, (std::set<std::int32_t>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(r.range(5, 5), 5);
  // An empty or reversed integer range gives its first argument.
  EXPECT_EQ(r.range(5, 1), 5);
}

}  // namespace
}  // namespace topple::enginetest
