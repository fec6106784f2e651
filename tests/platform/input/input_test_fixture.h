/*
 * Shared tools for the input tests: an engine with an Input system fed by a script or by
 * hand-filled frames, and a one-line text for the touches of a frame. A test adds its source
 * first, then runs frames and reads the returned Input after each.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"

namespace topple::input {

inline const char* phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Canceled:
      return "Canceled";
  }
  // Reached only by a value outside the listed phases.
  return "?";
}

// This frame's touches as one line: "0 Moved (130,200) d(30,0) | 1 Began (400,500) d(0,0)".
inline std::string describeTouches(const Input& input) {
  std::string text;
  for (int i = 0; i < input.touchCount(); ++i) {
    const Touch& t = input.touch(i);
    char buffer[128];
    // Six significant digits at most, which keeps whole and half pixels short in the expected
    // lines.
    std::snprintf(buffer, sizeof buffer, "%d %s (%g,%g) d(%g,%g)", t.fingerId, phaseName(t.phase), t.position.x,
                  t.position.y, t.deltaPosition.x, t.deltaPosition.y);
    text += (text.empty() ? "" : " | ") + std::string(buffer);
  }
  return text;
}

// A source whose frames a test fills in directly, for what scripts cannot say (a mouse).
class QueuedSource : public InputSource {
 public:
  // A frame the test did not fill is created empty by the lookup, so it reports no fingers, no
  // mouse and no cancel.
  FrameInput next(std::int64_t frame) override { return frames[frame]; }
  std::map<std::int64_t, FrameInput> frames;
};

class InputTest : public testing::Test {
 protected:
  // The engine takes over the Input and the Input its source, so the reference is good while the
  // fixture's engine lives. Queued frames must be filled in before the source is moved here.
  Input& addInput(std::unique_ptr<InputSource> source) {
    return engine.addSystem(std::make_unique<Input>(std::move(source)));
  }
  Input& addScript(std::string_view text) {
    return addInput(std::make_unique<ScriptedInput>(ScriptedInput::fromText(text, "script")));
  }
  void runFrame() { engine.runFrame(1.0f / 60.0f); }

  Engine engine;
};

}  // namespace topple::input
