// Frames while play is suspended (something covers the game): only input, drawing and the end of
// the frame run, and the game's clocks stand still.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/recording_component.h"

namespace topple::enginetest {
namespace {

// Writes each of its turns into the test's log as "system:<turn>"; `onInput` runs in its input
// turn, where the advert overlay suspends and resumes play.
class RecordingSystem final : public EngineSystem {
 public:
  explicit RecordingSystem(MomentLog& log) : log_(log) {}
  std::function<void(Engine&)> onInput;

  void readInput(Engine& engine) override {
    note("input");
    if (onInput) onInput(engine);
  }
  void beginPhysicsStep(Engine&) override { note("begin step"); }
  void stepPhysics(Engine&, float) override { note("step"); }
  void animate(Engine&) override { note("animate"); }
  void updateVisibility(Engine&) override { note("visibility"); }
  void draw(Engine&) override { note("draw"); }

 private:
  // The prefix tells these entries from the components' "<object>:<moment>" ones. Both go into one
  // log, so a test can compare the order across systems and components.
  void note(const std::string& turn) { log_.push_back("system:" + turn); }
  MomentLog& log_;
};

// Step 0 is logged when the task is started, so the first frame that resumes it shows as
// "task:step1".
Task logSteps(MomentLog& log) {
  for (int i = 0;; ++i) {
    log.push_back("task:step" + std::to_string(i));
    co_await NextFrame{};
  }
}

class SuspendedPlay : public EngineTest {
 protected:
  // The engine owns the system; the fixture keeps a reference, through which a test sets
  // `onInput`. With a physics step of 0.02 s, a frame of 0.02 s carries exactly one step.
  SuspendedPlay() : system(engine.addSystem(std::make_unique<RecordingSystem>(log))) {
    engine.time().fixedDeltaTime = 0.02f;
  }

  RecordingSystem& system;
};

TEST_F(SuspendedPlay, ASuspendedFrameRunsOnlyInputDrawingAndItsEnd) {
  SceneObject* a = recorded("a");
  frame(0.02f);
  recorderOf(a).startTask(logSteps(log));
  SceneObject* doomed = recorded("doomed");
  SceneObject* late = engine.createObject("late");
  take();

  engine.suspendPlay(true);
  take();
  // Creation and enabling happen at once, even while suspended. The start-up waits for the first
  // frame that plays, where "late:start" comes before the physics step.
  late->addComponent<Recorder>();
  // The disable and destroy moments do not come here but at the end of the frame, after the
  // drawing.
  engine.destroy(doomed);
  frame(0.02f);
  EXPECT_EQ(take(), MomentLog({"late:create", "late:enable", "system:input", "system:draw", "doomed:disable",
                               "doomed:destroy"}))
      << "no start-up, physics, per-frame work, task, late work, animation or visibility; destructions still go";

  engine.suspendPlay(false);
  take();
  frame(0.02f);
  EXPECT_EQ(take(), MomentLog({"system:input", "late:start", "system:begin step", "a:physics", "late:physics",
                               "system:step", "a:frame", "late:frame", "task:step1", "a:late", "late:late",
                               "system:animate", "system:visibility", "system:draw"}));
}

TEST_F(SuspendedPlay, TheGamesClocksStandStillWhileFramesAndRealTimeGoOn) {
  // Leaves half a physics step waiting, which the suspension must neither use up nor add to.
  frame(0.01f);
  const Time before = engine.time();
  engine.suspendPlay(true);
  for (int i = 0; i < 30; ++i) frame(0.05f);
  const Time& during = engine.time();
  EXPECT_EQ(during.time, before.time);
  EXPECT_EQ(during.unscaledTime, before.unscaledTime);
  EXPECT_EQ(during.deltaTime, 0.0f);
  EXPECT_EQ(during.unscaledDeltaTime, 0.0f);
  EXPECT_EQ(during.realDeltaTime, 0.05f);
  EXPECT_NEAR(during.suspendedTime, 30 * 0.05, 1e-6) << "what the game's clocks missed";
  EXPECT_EQ(during.frameCount, before.frameCount + 30);

  // The 0.01 s before the suspension and the first frame after it make the first whole step.
  engine.suspendPlay(false);
  take();
  frame(0.01f);
  // `take` has emptied the log, so this counts the steps of one frame: 0.01 + 0.01 = 0.02 s is one
  // step. A backlog from the 1.5 s of suspended frames would show here as extra steps.
  EXPECT_EQ(std::count(log.begin(), log.end(), "system:step"), 1);
  EXPECT_DOUBLE_EQ(engine.time().time, before.time + 0.01f);
}

TEST_F(SuspendedPlay, ASystemSuspendsOrResumesTheFrameItsInputTurnIsIn) {
  recorded("a");
  frame(0.02f);
  const double clockBefore = engine.time().time;
  system.onInput = [](Engine& e) { e.suspendPlay(true); };
  take();
  frame(0.02f);
  EXPECT_EQ(take(), MomentLog({"system:input", "a:pause", "system:draw"}));
  EXPECT_EQ(engine.time().time, clockBefore) << "the frame's time was taken back";
  EXPECT_EQ(engine.time().deltaTime, 0.0f);
  EXPECT_FLOAT_EQ(engine.time().suspendedTime, 0.02f);

  system.onInput = [](Engine& e) { e.suspendPlay(false); };
  frame(0.02f);
  EXPECT_EQ(take(), MomentLog({"system:input", "a:resume", "system:begin step", "a:physics", "system:step", "a:frame",
                               "a:late", "system:animate", "system:visibility", "system:draw"}));
  EXPECT_DOUBLE_EQ(engine.time().time, clockBefore + 0.02f) << "the resumed frame has its whole time";
  // Still the one suspended frame: a frame that resumes in its input turn adds nothing here.
  EXPECT_FLOAT_EQ(engine.time().suspendedTime, 0.02f);
}

// Each line: what happens, and the pause moments the components hear from it.
TEST_F(SuspendedPlay, ASuspensionAndTheAppsOwnPauseMakeOnePause) {
  recorded("a");
  struct Step {
    std::function<void(Engine&)> happen;
    MomentLog heard;
  };
  // Components hear a pause when the first of the two holds, suspension or app pause, is taken,
  // and a resume when the last is let go. Each hold is on or off, not counted: step 1 suspends a
  // second time, yet the single release in step 4 resumes. Releasing what is not held, as in step
  // 9, is silent.
  const Step steps[] = {
      {[](Engine& e) { e.suspendPlay(true); }, {"a:pause"}},
      {[](Engine& e) { e.suspendPlay(true); }, {}},
      {[](Engine& e) { e.appPause(true); }, {}},
      {[](Engine& e) { e.appPause(false); }, {}},
      {[](Engine& e) { e.suspendPlay(false); }, {"a:resume"}},
      {[](Engine& e) { e.appPause(true); }, {"a:pause"}},
      {[](Engine& e) { e.suspendPlay(true); }, {}},
      {[](Engine& e) { e.suspendPlay(false); }, {}},
      {[](Engine& e) { e.appPause(false); }, {"a:resume"}},
      {[](Engine& e) { e.appPause(false); }, {}},
  };
  take();
  int line = 0;
  for (const Step& s : steps) {
    // No frame runs between the steps, so the moments must be delivered within the call itself.
    s.happen(engine);
    EXPECT_EQ(take(), s.heard) << "step " << line++;
  }
}

}  // namespace
}  // namespace topple::enginetest
