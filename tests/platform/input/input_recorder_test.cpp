/*
 * Checks that a recorded input session plays back as it happened. A recorder wraps a queued
 * source, passes its frames on and writes them, with the time steps, as a text script. The tests
 * compare that script with fixed text, with the same session written to a stream, or with the
 * frames `ScriptedInput` reads back from it. Frames are numbered from 1, and the recorder is
 * finished before its output is read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "input_test_fixture.h"
#include "platform/input/input_recorder.h"
#include "support/temp_folder.h"

namespace topple::input {
namespace {

using testing_support::readFile;
using testing_support::TempFolder;

// The frames a source reported, one line each, fingers by number: "0@(1,2) 1@(3,4)" or "cancel".
std::string describe(FrameInput input) {
  if (input.touchesCanceled) return "cancel";
  // Sorted by number, since a source may list its fingers in another order, as frame 4 does below.
  // Nine significant digits are enough to tell any two floats apart.
  std::sort(input.fingers.begin(), input.fingers.end(),
            [](const FingerInput& a, const FingerInput& b) { return a.fingerId < b.fingerId; });
  std::string text;
  for (const FingerInput& f : input.fingers) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s%d@(%.9g,%.9g)", text.empty() ? "" : " ", f.fingerId, f.position.x,
                  f.position.y);
    text += buffer;
  }
  return text;
}

class InputRecorderTest : public testing::Test {
 protected:
  // Records `frames` frames of `source` with these time steps; returns what the source reported.
  std::vector<std::string> record(std::unique_ptr<QueuedSource> source, const std::vector<float>& steps) {
    // The recorder asks for the step through the lambda, so it is set before each `next`;
    // `steps[i]` belongs to frame i + 1.
    float step = 0.0f;
    InputRecorder recorder(std::move(source), file, [&step] { return step; }, {"# a test", "adverts on-screen"});
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      step = steps[i];
      seen.push_back(describe(recorder.next(static_cast<std::int64_t>(i) + 1)));
    }
    recorder.finish();
    return seen;
  }

  TempFolder folder;
  std::filesystem::path file = folder / "session.txt";
};

TEST_F(InputRecorderTest, TheRecordingReplaysTheSameFramesAndTimeSteps) {
  auto source = std::make_unique<QueuedSource>();
  auto& f = source->frames;
  for (int frame = 1; frame <= 3; ++frame) f[frame].fingers = {{0, {100.0f, 200.0f}}};
  f[3].fingers.push_back({2, {0.1f, 1279.99f}});
  f[4].fingers = {{2, {0.1f, 1279.99f}}, {0, {123.456789f, 200.0f}}};
  f[5].fingers = {{0, {130.0f, 210.5f}}, {0, {1.0f, 1.0f}}};  // a repeated finger counts once
  f[6] = {{{0, {130.0f, 210.5f}}}, std::nullopt, true};       // canceled: the fingers are not read
  f[7].fingers = {{0, {130.0f, 210.5f}}};
  // Equal steps in a row, a zero step, and values such as 1/60 with no short decimal form, which
  // the text must carry with enough digits for the exact comparison below. The eighth step belongs
  // to a frame with no queued input.
  const std::vector<float> steps = {1.0f / 60, 1.0f / 60, 1.0f / 60, 0.0f, 1.0f / 144, 0.3f, 1.0f / 60, 1.0f / 60};
  const std::vector<std::string> seen = record(std::move(source), steps);

  ScriptedInput replay = ScriptedInput::fromFile(file);
  std::vector<std::string> replayed;
  std::vector<float> replayedSteps;
  for (std::int64_t frame = 1; frame <= static_cast<std::int64_t>(steps.size()); ++frame) {
    replayed.push_back(describe(replay.next(frame)));
    // No recorded step is negative, so a frame that lost its step shows as -1 and fails the
    // comparison.
    replayedSteps.push_back(replay.timeStep(frame).value_or(-1.0f));
  }
  std::vector<std::string> expected = seen;
  // Frame 5 reports finger 0 twice; the first position, (130, 210.5), is the one replayed.
  expected[4] = "0@(130,210.5)";
  EXPECT_EQ(replayed, expected);
  EXPECT_EQ(replayedSteps, steps);
  EXPECT_EQ(replay.lastSteppedFrame(), 8);
  EXPECT_TRUE(replay.advertsOnScreen());
}

TEST_F(InputRecorderTest, StillFingersAndEqualStepsTakeOneLineEach) {
  auto source = std::make_unique<QueuedSource>();
  for (int frame = 2; frame <= 5; ++frame) source->frames[frame].fingers = {{0, {360.0f, 640.0f}}};
  source->frames[6].fingers = {{0, {361.5f, 640.0f}}};
  record(std::move(source), std::vector<float>(6, 0.0125f));
  // Lines come in the order their runs end: finger 0 moves in frame 6, which closes 2-5, while the
  // step run 1-6 and the new position last until `finish`.
  EXPECT_EQ(readFile(file),
            "# a test\n"
            "adverts on-screen\n"
            "2-5 0 360 640\n"
            "1-6 step 0.0125\n"
            "6 0 361.5 640\n");
}

TEST_F(InputRecorderTest, AStreamGetsTheSameScriptAsAFile) {
  // Builds a new source each time, because a recorder takes ownership of the one it gets.
  auto session = [] {
    auto source = std::make_unique<QueuedSource>();
    for (int frame = 2; frame <= 5; ++frame) source->frames[frame].fingers = {{0, {360.0f, 640.0f}}};
    source->frames[4].fingers.push_back({1, {0.1f, 1279.99f}});
    source->frames[6] = {{}, std::nullopt, true};
    return source;
  };
  const std::vector<float> steps = {0.0125f, 0.0125f, 0.02f, 0.02f, 0.02f, 0.0125f};
  record(session(), steps);

  std::ostringstream script;
  {
    std::size_t frame = 0;
    // Reads the loop's `frame`, which starts at 0, so the step may be asked for only once the loop
    // has set it to 1; before that the index would wrap below zero.
    InputRecorder recorder(session(), script, [&] { return steps[frame - 1]; }, {"# a test", "adverts on-screen"});
    for (frame = 1; frame <= steps.size(); ++frame) recorder.next(static_cast<std::int64_t>(frame));
    recorder.finish();
  }
  EXPECT_EQ(script.str(), readFile(file));
  EXPECT_THAT(script.str(), testing::HasSubstr("6 cancel\n"));
}

TEST_F(InputRecorderTest, AFileThatCannotBeWrittenIsNamed) {
  // The folder `missing` is never created, and the recorder does not create it either, so its
  // constructor throws.
  const auto nowhere = folder / "missing" / "session.txt";
  try {
    InputRecorder recorder(std::make_unique<QueuedSource>(), nowhere, [] { return 0.0f; }, {});
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "cannot write the recording to " + nowhere.string() + ": No such file or directory");
  }
}

}  // namespace
}  // namespace topple::input
