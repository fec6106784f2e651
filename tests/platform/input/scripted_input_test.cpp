/*
 * Checks how ScriptedInput turns scripts of finger positions, cancels and time steps into input
 * for each frame, and which message each malformed script gives. The tests build a script from
 * text, from a file or from the tap and hold shorthands, then ask for its frames one by one and
 * compare them as text. Shorthands join the schedule that the text already filled, so a clash
 * between the two is found and names both places. One test puts the script behind an Input in an
 * Engine to see the touch phases that result.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "input_test_fixture.h"
#include "platform/input/input_script_error.h"
#include "support/temp_folder.h"

namespace topple::input {
namespace {

// The fingers a script has down in each frame from 1 to `last`: "1: 0@(100,200) 1@(5,5)".
std::vector<std::string> fingersPerFrame(ScriptedInput& script, int last) {
  // Each call starts again at frame 1, so a script can be read twice; the shorthand test does this
  // to compare it before and after the refused arguments.
  std::vector<std::string> frames;
  for (int frame = 1; frame <= last; ++frame) {
    const FrameInput input = script.next(frame);
    std::string text = std::to_string(frame) + ":" + (input.touchesCanceled ? " cancel" : "");
    // The fingers keep the order the script gives them in, so the expected texts pin that order
    // too: in the first test finger 0 comes before finger 1 in frame 3, although its line stands
    // later.
    for (const FingerInput& f : input.fingers) {
      char buffer[64];
      // With %g whole coordinates print without decimals, 100 and not 100.000000, while 10.5 keeps
      // its fraction. The size argument cuts a long text short instead of writing past the buffer.
      std::snprintf(buffer, sizeof buffer, " %d@(%g,%g)", f.fingerId, f.position.x, f.position.y);
      text += buffer;
    }
    frames.push_back(text);
  }
  return frames;
}

// Runs the action and returns the message of the InputScriptError it throws, or "no error" when it
// returns normally, so a table can expect success as well. An exception of another type passes
// through and fails the test.
std::string errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const InputScriptError& e) {
    return e.what();
  }
  return "no error";
}

// Both ends of a drag's range are included and the position moves evenly between them: over frames
// 2 to 4, frame 3 is half way, x 100 + 200 / 2 = 200 and y 200 + 400 / 2 = 400. The script also
// mixes in a blank line, a leading tab, a carriage return and a trailing comment, none of which
// may change the result.
TEST(ScriptedInputTest, LinesRangesDragsCancelsAndComments) {
  ScriptedInput script = ScriptedInput::fromText(
      "# a drag, a still finger and a cancel\n"
      "\n"
      "2-4   1  100 200  300 600   # from (100,200) to (300,600)\n"
      "\t3 0 10.5 20\r\n"
      "6 cancel\n",
      "script");
  EXPECT_EQ(fingersPerFrame(script, 6), (std::vector<std::string>{
                                            "1:",
                                            "2: 1@(100,200)",
                                            "3: 0@(10.5,20) 1@(200,400)",
                                            "4: 1@(300,600)",
                                            "5:",
                                            "6: cancel",
                                        }));
}

// Shorthands press finger 0, so the script's finger 1 in frame 3 may sit directly between the tap
// at 2 and the hold from 4. Frame 3 is also the gap finger 0 needs, or the two would make one
// touch. A hold may name a single frame, as "10:5:5" does.
TEST(ScriptedInputTest, TapAndHoldShorthandsMakeTouchesOfTheirOwn) {
  ScriptedInput script = ScriptedInput::fromText("3 1 50 50", "script");
  script.addTap("2:100:200");
  script.addHold("4-6:300:400.5");
  script.addTap("8:1:2");
  script.addHold("10:5:5");
  EXPECT_EQ(fingersPerFrame(script, 11), (std::vector<std::string>{
                                             "1:",
                                             "2: 0@(100,200)",
                                             "3: 1@(50,50)",
                                             "4: 0@(300,400.5)",
                                             "5: 0@(300,400.5)",
                                             "6: 0@(300,400.5)",
                                             "7:",
                                             "8: 0@(1,2)",
                                             "9:",
                                             "10: 0@(5,5)",
                                             "11:",
                                         }));
}

TEST(ScriptedInputTest, ATapBeginsAtItsFrameAndEndsAtTheNext) {
  Engine engine;
  ScriptedInput script;
  script.addTap("3:100:200");
  script.addHold("5-6:10:20");
  // The script is moved into the Input, which the engine then owns; the reference stays good
  // because the engine outlives the loop.
  Input& input = engine.addSystem(std::make_unique<Input>(std::make_unique<ScriptedInput>(std::move(script))));
  std::vector<std::string> seen;
  // The first pass runs frame 1, so the entry at index 2 is the tap's frame 3. A touch ends in the
  // frame after its last one down, at its last position: the tap ends in frame 4, and the hold
  // over 5 and 6 ends in frame 7, which is why seven frames are run.
  for (int i = 0; i < 7; ++i) {
    engine.runFrame(1.0f / 60.0f);
    seen.push_back(describeTouches(input));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "",
                      "",
                      "0 Began (100,200) d(0,0)",
                      "0 Ended (100,200) d(0,0)",
                      "0 Began (10,20) d(0,0)",
                      "0 Stationary (10,20) d(0,0)",
                      "0 Ended (10,20) d(0,0)",
                  }));
}

// Steps may be written out of frame order, here 5 before 4. A step of 0 is a real value and
// differs from a frame with no step, which gives nullopt.
TEST(ScriptedInputTest, ARecordedSessionGivesTimeStepsAndWhetherAdvertsWereOnTheScreen) {
  ScriptedInput recorded = ScriptedInput::fromText(
      "adverts on-screen\n"
      "1-3 step 0.016\n"
      "5 step 0.25  # a stall\n"
      "4 step 0\n",
      "script");
  std::vector<std::optional<float>> steps;
  for (int frame = 1; frame <= 6; ++frame) steps.push_back(recorded.timeStep(frame));
  EXPECT_EQ(steps, (std::vector<std::optional<float>>{0.016f, 0.016f, 0.016f, 0.0f, 0.25f, std::nullopt}));
  // The highest frame with a step counts, not the one written last, which is frame 4.
  EXPECT_EQ(recorded.lastSteppedFrame(), 5);
  EXPECT_TRUE(recorded.advertsOnScreen());

  const ScriptedInput plain = ScriptedInput::fromText("1 0 10 10", "script");
  EXPECT_EQ(plain.timeStep(1), std::nullopt);
  // Frames count from 1, so 0 can stand for a script without any steps.
  EXPECT_EQ(plain.lastSteppedFrame(), 0);
  EXPECT_FALSE(plain.advertsOnScreen());
}

TEST(ScriptedInputTest, BadLinesAreNamedByLineWithWhatIsWrong) {
  constexpr const char* expectedForms =
      "script:1: expected \"FRAMES FINGER X Y\", \"FRAMES FINGER X Y X2 Y2\", \"FRAME cancel\", \"FRAMES step "
      "SECONDS\" or \"adverts on-screen\", ";
  // The cases sit on both sides of the limits: frame 100000000 is accepted and 100000001 refused,
  // and x 720 is already off a screen 720 wide. A leading minus belongs to the number, so "-3" is
  // frame -3, and "2--3" is a range whose last frame is -3. When two lines overlap, the message
  // names the first frame they share: 5-9 and 1-6 clash at frame 5.
  const struct {
    const char* text;
    std::string error;
  } cases[] = {
      {"1 0 100", std::string(expectedForms) + "found 3 fields"},
      {"1 0 1 1 # fine\n2 0 1 1 1", "script:2" + std::string(expectedForms).substr(8) + "found 5 fields"},
      {"# header\n\nx 0 1 1", "script:3: \"x\" is not a frame number"},
      {"1.5 0 1 1", "script:1: \"1.5\" is not a frame number"},
      {"99999999999999999999 0 1 1", "script:1: \"99999999999999999999\" is not a frame number"},
      {"0 0 1 1", "script:1: frame 0: frames count from 1"},
      {"-3 0 1 1", "script:1: frame -3: frames count from 1"},
      {"1-9223372036854775807 step 0.016", "script:1: frame 9223372036854775807: a run has at most 100000000 frames"},
      {"100000001 0 1 1", "script:1: frame 100000001: a run has at most 100000000 frames"},
      {"100000000 cancel\n100000000 step 0.5", "no error"},
      {"2--3 0 1 1", "script:1: frame -3: frames count from 1"},
      {"5- 0 1 1", "script:1: \"\" is not a frame number"},
      {"7-5 0 1 1", "script:1: frames 7-5: the last frame comes before the first"},
      {"1 a 1 1", "script:1: finger \"a\" is not a whole number"},
      {"1 -1 1 1", "script:1: finger -1: finger numbers are 0 or more"},
      {"1 0 720 5", "script:1: x 720 is outside the 720x1280 screen (0 <= x < 720)"},
      {"1 0 5 -0.5", "script:1: y -0.5 is outside the 720x1280 screen (0 <= y < 1280)"},
      {"1-2 0 5 5 5 1280", "script:1: y 1280 is outside the 720x1280 screen (0 <= y < 1280)"},
      {"1 0 nan 5", "script:1: x \"nan\" is not a number"},
      {"1 0 1.5.2 5", "script:1: x \"1.5.2\" is not a number"},
      {"1 0 1 1 2 2", "script:1: a drag (X2 Y2) needs a range of frames, FIRST-LAST"},
      {"1-5 0 1 1\n3-4 0 2 2", "script:2: finger 0 is down twice at frame 3 (also at script:1)"},
      {"5-9 0 1 1\n1-6 0 2 2", "script:2: finger 0 is down twice at frame 5 (also at script:1)"},
      {"2-3 cancel", "script:1: cancel takes one frame, not a range"},
      {"1 stop", std::string(expectedForms) + "found 2 fields"},
      {"1 step fast", "script:1: time step \"fast\" is not a number of seconds"},
      {"1 step -0.5", "script:1: time step -0.5: seconds are 0 or more"},
      {"4-8 step 0.02\n1-4 step 0.01", "script:2: frame 4 has two time steps (also at script:1)"},
      {"adverts on-screen\nadverts on-screen", "script:2: \"adverts on-screen\" is given twice (also at script:1)"},
      {"1-5 2 1 1\n3 cancel", "script:2: the touches cannot be canceled at frame 3: finger 2 is down then (script:1)"},
      {"3 cancel\n1-5 1 1 1", "script:2: finger 1 would be down at frame 3, where the touches are canceled (script:1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Reading the text alone must raise the error; no frame is ever asked for.
    EXPECT_EQ(errorOf([&] { ScriptedInput::fromText(c.text, "script"); }), c.error);
  }
}

TEST(ScriptedInputTest, BadShorthandsAreNamedByOptionAndArgumentAndChangeNothing) {
  ScriptedInput script = ScriptedInput::fromText("10-20 0 100 100", "script");
  // Taken before the first refused argument; 25 frames reach past the script's last finger at
  // frame 20, so a tap wrongly kept at frame 21 would show.
  const std::vector<std::string> before = fingersPerFrame(script, 25);
  // The flag picks addTap or addHold. Touching ranges are refused as well as overlapping ones:
  // with finger 0 down from 10 to 20, a tap at 21 or a hold over 1-9 leaves no frame in which the
  // finger is up.
  const struct {
    bool tap;
    const char* argument;
    const char* error;
  } cases[] = {
      {true, "5:100", "--tap \"5:100\": expected FRAME:X:Y"},
      {false, "5:1:2:3", "--hold \"5:1:2:3\": expected FIRST-LAST:X:Y"},
      {true, "", "--tap \"\": expected FRAME:X:Y"},
      {true, "0:1:1", "--tap \"0:1:1\": frame 0: frames count from 1"},
      {false, "30-100000001:1:1", "--hold \"30-100000001:1:1\": frame 100000001: a run has at most 100000000 frames"},
      {true, "3-4:1:1", "--tap \"3-4:1:1\": a tap lasts one frame; use --hold FIRST-LAST:X:Y for a range"},
      {false, "9-4:1:1", "--hold \"9-4:1:1\": frames 9-4: the last frame comes before the first"},
      {true, "5:1000:1", "--tap \"5:1000:1\": x 1000 is outside the 720x1280 screen (0 <= x < 720)"},
      {true, "5::1", "--tap \"5::1\": x \"\" is not a number"},
      {true, "15:1:1", "--tap \"15:1:1\": finger 0 is down twice at frame 15 (also at script:1)"},
      {false, "1-30:1:1", "--hold \"1-30:1:1\": finger 0 is down twice at frame 10 (also at script:1)"},
      {true, "21:1:1",
       "--tap \"21:1:1\": finger 0 is also down at frame 20 (script:1), so the two would make "
       "one touch; leave a frame between them"},
      {false, "1-9:1:1",
       "--hold \"1-9:1:1\": finger 0 is also down at frame 10 (script:1), so the two would make "
       "one touch; leave a frame between them"},
  };
  // All cases run on the same script, so anything a refused argument left behind could also upset
  // the cases after it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(errorOf([&] { c.tap ? script.addTap(c.argument) : script.addHold(c.argument); }), c.error);
  }
  EXPECT_EQ(fingersPerFrame(script, 25), before);

  // Frame 21 is free between this tap and the script's frame 20, so it is accepted. The next tap
  // then clashes with it, and the message names the earlier option where it would otherwise name a
  // script line.
  script.addTap("22:1:1");
  EXPECT_EQ(errorOf([&] { script.addTap("23:1:1"); }),
            "--tap \"23:1:1\": finger 0 is also down at frame 22 (--tap \"22:1:1\"), so the two would make one touch; "
            "leave a frame between them");
}

// Errors carry the path as it was passed in, both for the faulty line and for the earlier line it
// clashes with.
TEST(ScriptedInputTest, FromFileReadsTheFileAndNamesItInErrors) {
  testing_support::TempFolder folder;
  testing_support::writeFile(folder / "good.txt", "# two frames\n1-2 0 100 100\n");
  testing_support::writeFile(folder / "bad.txt", "1 0 100 100\n1 0 200 200\n");
  ScriptedInput good = ScriptedInput::fromFile(folder / "good.txt");
  EXPECT_EQ(fingersPerFrame(good, 3), (std::vector<std::string>{"1: 0@(100,100)", "2: 0@(100,100)", "3:"}));
  EXPECT_EQ(errorOf([&] { ScriptedInput::fromFile(folder / "bad.txt"); }),
            (folder / "bad.txt").string() + ":2: finger 0 is down twice at frame 1 (also at " +
                (folder / "bad.txt").string() + ":1)");
  EXPECT_EQ(errorOf([&] { ScriptedInput::fromFile(folder / "missing.txt"); }),
            "cannot read the input script " + (folder / "missing.txt").string() + ": no such file");
  EXPECT_EQ(errorOf([&] { ScriptedInput::fromFile(folder.path()); }),
            "cannot read the input script " + folder.path().string() + ": not a regular file (a folder)");
  // A device such as /dev/zero never comes to an end, so the kind of file has to be checked before
  // its contents are read.
  EXPECT_EQ(errorOf([&] { ScriptedInput::fromFile("/dev/zero"); }),
            "cannot read the input script /dev/zero: not a regular file (a device)");
}

}  // namespace
}  // namespace topple::input
