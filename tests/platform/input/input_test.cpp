/*
 * Checks how the input system turns the raw fingers and mouse of each frame into touches with
 * phases, a held button, a pointer position and a "Mouse X" axis. Tests feed it a script or a
 * queued source, run the engine frame by frame and compare what it reports after each one. Frames
 * count from 1, and each result depends on the frames before it, so the expected lists only hold
 * when read in order. The last tests read the same values from inside physics steps, where
 * movement adds up since the previous step rather than since the previous frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_test_fixture.h"
#include "platform/engine/component_registry.h"

namespace topple::input {
namespace {

class InputPhasesTest : public InputTest {
 protected:
  // Takes one line per frame, read after the frame has run, so entry 0 is frame 1.
  std::vector<std::string> run(Input& input, int frames) {
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
      runFrame();
      seen.push_back(describeTouches(input));
    }
    return seen;
  }
};

TEST_F(InputPhasesTest, PhasesFollowTheFingersFrameByFrame) {
  // Finger 0 has two script lines but no frame without it, so it stays one touch that jumps 30 px
  // at frame 3.
  Input& input = addScript(
      "1-2 0 100 200\n"
      "3-5 0 130 200\n"
      "2-3 1 400 500\n");
  EXPECT_EQ(run(input, 7), (std::vector<std::string>{
                               "0 Began (100,200) d(0,0)",
                               "0 Stationary (100,200) d(0,0) | 1 Began (400,500) d(0,0)",
                               "0 Moved (130,200) d(30,0) | 1 Stationary (400,500) d(0,0)",
                               // finger 1 lifted while finger 0 stays: listed once more, where it was
                               "0 Stationary (130,200) d(0,0) | 1 Ended (400,500) d(0,0)",
                               "0 Stationary (130,200) d(0,0)",
                               "0 Ended (130,200) d(0,0)",
                               "",
                           }));
}

TEST_F(InputPhasesTest, TouchesAreListedInTheOrderFingersWentDown) {
  // Finger 3 stands before finger 2 in the script, so listing them by number at frame 3 does not
  // come from the line order. No finger is down in frame 4, which ends the remaining touches
  // together.
  Input& input = addScript(
      "1-2 1 100 100\n"
      "2-3 0 200 200\n"
      "3 3 400 400\n"
      "3 2 300 300\n"
      "5 1 100 100\n");
  EXPECT_EQ(run(input, 6), (std::vector<std::string>{
                               "1 Began (100,100) d(0,0)",
                               "1 Stationary (100,100) d(0,0) | 0 Began (200,200) d(0,0)",
                               // fingers going down together are listed by number
                               "1 Ended (100,100) d(0,0) | 0 Stationary (200,200) d(0,0) | 2 Began (300,300) d(0,0) | "
                               "3 Began (400,400) d(0,0)",
                               "0 Ended (200,200) d(0,0) | 2 Ended (300,300) d(0,0) | 3 Ended (400,400) d(0,0)",
                               // a finger back on the screen is a new touch
                               "1 Began (100,100) d(0,0)",
                               "1 Ended (100,100) d(0,0)",
                           }));
}

TEST_F(InputPhasesTest, CanceledTouchesAreListedOnceThenFingersBeginAfresh) {
  // Finger 0 is down before and after the cancel. It begins again in frame 4 instead of being
  // stationary, because the cancel ended its touch.
  Input& input = addScript(
      "1-2 0 100 100\n"
      "2 1 200 200\n"
      "3 cancel\n"
      "4 0 100 100\n");
  EXPECT_EQ(run(input, 4), (std::vector<std::string>{
                               "0 Began (100,100) d(0,0)",
                               "0 Stationary (100,100) d(0,0) | 1 Began (200,200) d(0,0)",
                               "0 Canceled (100,100) d(0,0) | 1 Canceled (200,200) d(0,0)",
                               "0 Began (100,100) d(0,0)",
                           }));
}

TEST_F(InputPhasesTest, ASourceThatCancelsAndReportsFingersInOneFrameHasOnlyTheCancelRead) {
  auto source = std::make_unique<QueuedSource>();
  source->frames[1].fingers = {{0, {100, 100}}};
  // The three parts are the fingers, the mouse and the cancel flag. Finger 1 appears only in this
  // frame and must not be listed. A script refuses a finger and a cancel in one frame, so the
  // source is queued.
  source->frames[2] = {{{0, {100, 100}}, {1, {300, 300}}}, std::nullopt, true};
  source->frames[3].fingers = {{0, {100, 100}}};
  Input& input = addInput(std::move(source));
  EXPECT_EQ(run(input, 3), (std::vector<std::string>{
                               "0 Began (100,100) d(0,0)",
                               "0 Canceled (100,100) d(0,0)",
                               "0 Began (100,100) d(0,0)",
                           }));
}

TEST_F(InputTest, MouseXIsTheHorizontalDragOfTouchZeroTimesTheSensitivity) {
  // At the default sensitivity (0.1 degrees a pixel) and then at 0.5. Finger 0 drags right 30 px
  // a frame, then back left. Finger 1 drags left 120 px a frame: it
  // counts only once finger 0 is gone and it has become touch 0.
  Input& input = addScript(
      "1-3 0 100 300 160 500\n"
      "4-5 0 130 500\n"
      "2-7 1 700 600 100 600\n");
  std::vector<float> mouseX, unknownAxis;
  for (int frame = 1; frame <= 7; ++frame) {
    if (frame == 4) input.setMouseXSensitivity(0.5f);
    runFrame();
    mouseX.push_back(input.axis("Mouse X"));
    unknownAxis.push_back(input.axis("Mouse Y"));
  }
  // Frame 2 moves 30 px at 0.1, giving 3. Frame 4 goes from 160 back to 130 at 0.5, giving -15. In
  // frame 6 finger 0 is listed as ended and is still touch 0, so finger 1's movement does not
  // count until frame 7: -120 px at 0.5 gives -60.
  EXPECT_EQ(mouseX, (std::vector<float>{0.0f, 3.0f, 3.0f, -15.0f, 0.0f, 0.0f, -60.0f}));
  // An axis name the input does not know reads as zero, even while fingers move.
  EXPECT_EQ(unknownAxis, std::vector<float>(7, 0.0f));
}

TEST_F(InputTest, MouseButtonZeroIsHeldWhileAFingerIsDown) {
  Input& input = addScript(
      "2-3 0 100 100\n"
      "3-4 1 200 200\n");
  // The button is held while some finger is down. The pointer follows touch 0, which may already
  // have ended, and starts at (0, 0) before the first touch.
  struct Expected {
    bool held;
    glm::vec2 pointer;
  };
  const Expected frames[] = {
      {false, {0, 0}},     {true, {100, 100}},
      {true, {100, 100}},  {true, {100, 100}},  // finger 0 lifts, finger 1 still holds the button
      {false, {200, 200}},                      // finger 1 ends: it is touch 0 now
      {false, {200, 200}},                      // nothing listed: where the last touch was
  };
  for (int frame = 1; const Expected& e : frames) {
    SCOPED_TRACE("frame " + std::to_string(frame++));
    runFrame();
    EXPECT_EQ(input.mouseButton(0), e.held);
    EXPECT_FALSE(input.mouseButton(1));
    EXPECT_EQ(input.pointerPosition(), e.pointer);
  }
}

TEST_F(InputTest, AMouseMovesThePointerWhileNoTouchIsListed) {
  auto source = std::make_unique<QueuedSource>();
  auto& f = source->frames;
  f[1].pointer = PointerInput{{50, 60}, false};
  f[2].pointer = PointerInput{{80, 60}, true};
  f[3] = {{{0, {300, 300}}}, PointerInput{{80, 60}, true}, false};
  f[4] = {{{0, {310, 300}}}, PointerInput{{100, 60}, false}, false};
  f[5].pointer = PointerInput{{100, 60}, false};
  f[6].pointer = PointerInput{{130, 60}, false};
  Input& input = addInput(std::move(source));
  struct Expected {
    bool held;
    glm::vec2 pointer;
    float mouseX;
  };
  // In frame 6 the mouse goes from 100 to 130, giving 3. Its position has to be followed while
  // touches are in charge: measured from 80, where it was before the second touch frame, the axis
  // would jump to 5.
  const Expected frames[] = {
      {false, {50, 60}, 0.0f},   {true, {80, 60}, 3.0f},
      {true, {300, 300}, 0.0f},   // a touch takes over the pointer and the axis
      {true, {310, 300}, 1.0f},   // the finger's 10 px, not the mouse's 20
      {false, {310, 300}, 0.0f},  // the touch ends: still listed, so still in charge
      {false, {130, 60}, 3.0f},
  };
  for (int frame = 1; const Expected& e : frames) {
    SCOPED_TRACE("frame " + std::to_string(frame++));
    runFrame();
    EXPECT_EQ(input.mouseButton(0), e.held);
    EXPECT_EQ(input.pointerPosition(), e.pointer);
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), e.mouseX);
  }
}

// What each physics step saw of touch 0 and "Mouse X".
class StepProbe : public Component {
 public:
  std::vector<std::string> seen;
  void onPhysicsStep() override {
    const Input& input = *engine().system<Input>();
    char mouseX[32];
    // The axis text starts with a space, so with no touch listed the line is just " x1".
    std::snprintf(mouseX, sizeof mouseX, " x%g", input.axis("Mouse X"));
    seen.push_back(describeTouches(input) + mouseX);
  }
};
// Set up at namespace scope, so the component type is registered before a test adds a probe.
const ComponentRegistration<StepProbe> stepProbeRegistration("InputTestStepProbe");

TEST_F(InputTest, APhysicsStepSeesWhatHappenedSinceThePreviousStep) {
  // Finger 0 drags right 30 px a frame over frames 2 to 5, then holds still.
  const char* drag = "1-5 0 100 500 220 500\n6-9 0 220 500\n";
  struct Case {
    const char* name;
    float frameTime;
    int frames;
    std::vector<std::string> steps;
  };
  // At 0.01 a step falls on every second frame. The step in frame 4 adds the moves to 160 and 190,
  // so d is 60. The step in frame 6 still says Moved, since the finger moved in frame 5 though not
  // in frame 6. At 0.04 each frame has two steps: the first takes the movement and the second sees
  // Stationary with zero. A touch that began stays Began in both steps of its frame.
  const std::vector<Case> cases = {
      {"two frames a step: the second frame's step adds up both",
       0.01f,
       8,
       {"0 Moved (130,500) d(30,0) x3", "0 Moved (190,500) d(60,0) x6", "0 Moved (220,500) d(30,0) x3",
        "0 Stationary (220,500) d(0,0) x0"}},
      {"two steps a frame: the second step has nothing left",
       0.04f,
       4,
       {"0 Began (100,500) d(0,0) x0", "0 Began (100,500) d(0,0) x0", "0 Moved (130,500) d(30,0) x3",
        "0 Stationary (130,500) d(0,0) x0", "0 Moved (160,500) d(30,0) x3", "0 Stationary (160,500) d(0,0) x0",
        "0 Moved (190,500) d(30,0) x3", "0 Stationary (190,500) d(0,0) x0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own engine, so the frame count starts afresh and the script plays from
    // its beginning.
    Engine stepped;
    stepped.addSystem(std::make_unique<Input>(std::make_unique<ScriptedInput>(ScriptedInput::fromText(drag, "drag"))));
    StepProbe* probe = stepped.createObject("Probe")->addComponent<StepProbe>();
    for (int i = 0; i < c.frames; ++i) stepped.runFrame(c.frameTime);
    EXPECT_EQ(probe->seen, c.steps);
  }
}

TEST_F(InputTest, AMouseDragSeenByPhysicsStepsAddsUpAcrossFrames) {
  auto source = std::make_unique<QueuedSource>();
  for (int frame = 1; frame <= 4; ++frame)
    source->frames[frame].pointer = PointerInput{{100.0f + 10 * frame, 60}, false};
  Input& input = addInput(std::move(source));
  StepProbe* probe = engine.createObject("Probe")->addComponent<StepProbe>();
  for (int i = 0; i < 4; ++i) engine.runFrame(0.01f);
  // The steps fall in frames 2 and 4. Frame 1 has no earlier mouse position to measure from, so
  // the first step sees only 10 px (x1) and the second 20 px (x2).
  EXPECT_EQ(probe->seen, (std::vector<std::string>{" x1", " x2"})) << "the mouse's 10 px a frame, two frames a step";
  EXPECT_FLOAT_EQ(input.axis("Mouse X"), 1.0f) << "outside a step: the last frame's";
}

}  // namespace
}  // namespace topple::input
