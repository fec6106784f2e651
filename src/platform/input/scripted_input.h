#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/input/input_source.h"

namespace topple::input {

// The most frames a run takes, from --frames or a script: about nineteen days of play at 60
// frames a second, far longer than any run and short of the counters' limits.
inline constexpr std::int64_t maxFrames = 100'000'000;

// Touches written down in advance, for headless runs and tests: a script file (the format is in
// docs/input-script.md) and/or the command line's --tap and --hold shorthands, which all add to
// the same script. Frames count from 1, as Time::frameCount does. Touch-only: no pointer.
// A recorded session's script also gives each frame's time step and whether adverts covered the
// screen, for the run that replays it.
//
// Every function that adds to the script checks it and throws InputScriptError naming where
// ("file:line", or the option and its argument) and what is wrong; the script is then left as
// it was before the faulty line or argument.
class ScriptedInput : public InputSource {
 public:
  static ScriptedInput fromFile(const std::filesystem::path& path);
  // `sourceName` stands for the file in error messages.
  static ScriptedInput fromText(std::string_view text, std::string_view sourceName);

  // "FRAME:X:Y": finger 0 down during that frame only, so it begins at FRAME and ends at FRAME+1.
  void addTap(std::string_view argument);
  // "FIRST-LAST:X:Y": finger 0 down, still, from FIRST to LAST; it ends at LAST+1.
  void addHold(std::string_view argument);

  FrameInput next(std::int64_t frame) override;

  // The time step a "step" line gives the frame, if one does.
  std::optional<float> timeStep(std::int64_t frame) const;
  // The last frame a "step" line gives a time step; 0 without any.
  std::int64_t lastSteppedFrame() const;
  // The recorded session showed its adverts on a screen ("adverts on-screen"), so the replay must.
  bool advertsOnScreen() const { return !advertsOrigin_.empty(); }

 private:
  // One finger down over a run of frames, moving in a straight line from `from` to `to`.
  struct Stroke {
    int finger = 0;
    std::int64_t first = 1;
    std::int64_t last = 1;
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
    std::string origin;  // where it was written, for messages about later lines

    glm::vec2 positionAt(std::int64_t frame) const;
  };
  using FingerStrokes = std::map<std::int64_t, Stroke>;  // by first frame; never overlapping
  struct Steps {
    std::int64_t last = 1;
    float seconds = 0.0f;
    std::string origin;
  };

  void addLine(std::string_view line, const std::string& origin);
  void addShorthand(std::string_view argument, const std::string& origin, bool oneFrame);
  // A stroke that is its own touch (a shorthand's) may not join another one end to end.
  void addStroke(Stroke stroke, bool ownTouch);
  void addCancel(std::int64_t frame, const std::string& origin);
  void addSteps(std::int64_t first, Steps steps);
  void addAdvertsOnScreen(const std::string& origin);
  const std::pair<const std::int64_t, Steps>* stepsAt(std::int64_t frame) const;
  void requireNoOverlap(const Stroke& stroke) const;
  void requireNoCancelDuring(const Stroke& stroke) const;
  void requireSeparateTouch(const Stroke& stroke) const;
  const Stroke* strokeAt(int finger, std::int64_t frame) const;

  std::map<int, FingerStrokes> strokes_;
  std::map<std::int64_t, std::string> cancels_;  // frame, origin
  std::map<std::int64_t, Steps> steps_;          // by first frame; never overlapping
  std::string advertsOrigin_;                    // where "adverts on-screen" was given
};

}  // namespace topple::input
