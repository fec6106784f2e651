/*
 * Parses scripts and command-line shorthands into strokes, cancels and time steps, each kept in a
 * map by its first frame, and answers for any frame by looking it up there. The parsing helpers
 * and checks throw a bare `Problem`; `fromText`, `addTap` and `addHold` catch it and throw an
 * `InputScriptError` with the origin in front. Each addition makes its checks before it inserts,
 * so a refused one changes nothing. The lookups rely on this: because ranges never overlap, the
 * last one to start at or before a frame is the only one that can hold it.
 */
#include "platform/input/scripted_input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/base/bounded_file.h"
#include "platform/base/std_compat.h"
#include "platform/input/input_script_error.h"
#include "platform/render/virtual_screen.h"

namespace topple::input {
namespace {

// What is wrong with one line or argument; the caller adds where it is.
struct Problem {
  std::string message;
};

// Both ends belong to the range.
struct FrameRange {
  std::int64_t first;
  std::int64_t last;
};

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Succeeds only when the number takes up the whole text: "12x" stops at the x and is refused, as
// is an empty text.
template <class Number>
bool readWhole(std::string_view text, Number& value) {
  const char* end = text.data() + text.size();
  auto [stop, error] = compat::fromChars(text.data(), end, value);
  return error == std::errc() && stop == end && !text.empty();
}

std::int64_t parseFrame(std::string_view text) {
  std::int64_t frame = 0;
  if (!readWhole(text, frame)) throw Problem{quoted(text) + " is not a frame number"};
  if (frame < 1) throw Problem{"frame " + std::string(text) + ": frames count from 1"};
  // Besides limiting a run, the bounds keep `first - 1` and `last + 1` in `requireSeparateTouch`
  // from overflowing.
  if (frame > maxFrames)
    throw Problem{"frame " + std::string(text) + ": a run has at most " + std::to_string(maxFrames) + " frames"};
  return frame;
}

// "N" or "FIRST-LAST". The dash is searched from the second character so "-3" reads as a
// negative frame, which is then refused as one.
FrameRange parseFrames(std::string_view text) {
  // "10-20" has its dash at index 2 and gives 10 and 20. "5-" leaves an empty second part, which
  // `parseFrame` refuses.
  const std::size_t dash = text.find('-', 1);
  if (dash == std::string_view::npos) {
    const std::int64_t frame = parseFrame(text);
    return {frame, frame};
  }
  const FrameRange range{parseFrame(text.substr(0, dash)), parseFrame(text.substr(dash + 1))};
  if (range.last < range.first)
    throw Problem{"frames " + std::string(text) + ": the last frame comes before the first"};
  return range;
}

int parseFinger(std::string_view text) {
  int finger = 0;
  if (!readWhole(text, finger)) throw Problem{"finger " + quoted(text) + " is not a whole number"};
  if (finger < 0) throw Problem{"finger " + std::string(text) + ": finger numbers are 0 or more"};
  return finger;
}

float parseCoordinate(std::string_view text, const char* axis, float screenSize) {
  float value = 0.0f;
  // The finite check must come before the range check: a NaN compares false both ways and would
  // pass as being on the screen.
  if (!readWhole(text, value) || !std::isfinite(value))
    throw Problem{std::string(axis) + " " + quoted(text) + " is not a number"};
  // The upper edge is excluded: on a screen 100 wide, 99.5 is accepted and 100 is not.
  if (value < 0.0f || value >= screenSize) {
    const int width = static_cast<int>(render::virtualScreenWidth),
              height = static_cast<int>(render::virtualScreenHeight);
    throw Problem{std::string(axis) + " " + std::string(text) + " is outside the " + std::to_string(width) + "x" +
                  std::to_string(height) + " screen (0 <= " + axis + " < " +
                  std::to_string(static_cast<int>(screenSize)) + ")"};
  }
  return value;
}

float parseSeconds(std::string_view text) {
  float seconds = 0.0f;
  if (!readWhole(text, seconds) || !std::isfinite(seconds))
    throw Problem{"time step " + quoted(text) + " is not a number of seconds"};
  // Zero is allowed, so a replayed frame can take no time at all.
  if (seconds < 0.0f) throw Problem{"time step " + std::string(text) + ": seconds are 0 or more"};
  return seconds;
}

glm::vec2 parsePosition(std::string_view x, std::string_view y) {
  return {parseCoordinate(x, "x", render::virtualScreenWidth), parseCoordinate(y, "y", render::virtualScreenHeight)};
}

// Gives at least one part, and keeps empty ones: "5:10:" makes three, the last of which then fails
// as a coordinate. The parts are views into `text`, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> result;
  // The carriage return counts as a blank, so lines ending in CR LF read the same.
  const char* blanks = " \t\r";
  for (std::size_t start = line.find_first_not_of(blanks); start != std::string_view::npos;
       start = line.find_first_not_of(blanks, start)) {
    // The last field has no blank after it; the search then gives `npos`, which `min` turns into
    // the line's end.
    const std::size_t end = std::min(line.find_first_of(blanks, start), line.size());
    result.push_back(line.substr(start, end - start));
    start = end;
  }
  return result;
}

}  // namespace

glm::vec2 ScriptedInput::Stroke::positionAt(std::int64_t frame) const {
  // Avoids dividing zero by zero for a stroke of one frame.
  if (last == first) return from;
  // For frames 10 to 20 and x from 100 to 200, frame 15 gives 5/10 = 0.5, so x is 150. The last
  // frame gives 1, the end of the line.
  const float along = static_cast<float>(frame - first) / static_cast<float>(last - first);
  return from + (to - from) * along;
}

ScriptedInput ScriptedInput::fromFile(const std::filesystem::path& path) {
  const FileRead file = readBoundedFile(path);
  if (file.outcome != FileRead::Outcome::Read)
    throw InputScriptError("cannot read the input script " + path.string() + ": " + file.problem);
  return fromText(file.bytes, path.string());
}

ScriptedInput ScriptedInput::fromText(std::string_view text, std::string_view sourceName) {
  ScriptedInput script;
  int lineNumber = 0;
  for (std::string_view line : split(text, '\n')) {
    const std::string origin = std::string(sourceName) + ":" + std::to_string(++lineNumber);
    try {
      // Everything from the first # is a comment; without one, `find` gives `npos` and the whole
      // line is kept.
      script.addLine(line.substr(0, line.find('#')), origin);
    } catch (const Problem& p) {
      throw InputScriptError(origin + ": " + p.message);
    }
  }
  return script;
}

void ScriptedInput::addTap(std::string_view argument) {
  const std::string origin = "--tap " + quoted(argument);
  try {
    addShorthand(argument, origin, true);
  } catch (const Problem& p) {
    throw InputScriptError(origin + ": " + p.message);
  }
}

void ScriptedInput::addHold(std::string_view argument) {
  const std::string origin = "--hold " + quoted(argument);
  try {
    addShorthand(argument, origin, false);
  } catch (const Problem& p) {
    throw InputScriptError(origin + ": " + p.message);
  }
}

// Only reads the maps, so frames may be asked for in any order and more than once. A canceled
// frame lists no fingers, since `addCancel` and `requireNoCancelDuring` refuse the combination
// from either side.
FrameInput ScriptedInput::next(std::int64_t frame) {
  FrameInput input;
  input.touchesCanceled = cancels_.contains(frame);
  // By finger number: fingers that go down in the same frame are listed in that order.
  for (const auto& [finger, strokes] : strokes_)
    if (const Stroke* stroke = strokeAt(finger, frame)) input.fingers.push_back({finger, stroke->positionAt(frame)});
  return input;
}

// Tells the kinds of line apart by field count and keyword. The keyword forms are tried first; a
// line of two or three fields that matches none of them falls through to the field count error.
void ScriptedInput::addLine(std::string_view line, const std::string& origin) {
  const std::vector<std::string_view> words = fields(line);
  if (words.empty()) return;
  if (words.size() == 2 && words[1] == "cancel") {
    const FrameRange frames = parseFrames(words[0]);
    if (frames.first != frames.last) throw Problem{"cancel takes one frame, not a range"};
    addCancel(frames.first, origin);
    return;
  }
  if (words.size() == 3 && words[1] == "step") {
    const FrameRange frames = parseFrames(words[0]);
    addSteps(frames.first, {frames.last, parseSeconds(words[2]), origin});
    return;
  }
  if (words.size() == 2 && words[0] == "adverts" && words[1] == "on-screen") {
    addAdvertsOnScreen(origin);
    return;
  }
  if (words.size() != 4 && words.size() != 6)
    throw Problem{
        "expected \"FRAMES FINGER X Y\", \"FRAMES FINGER X Y X2 Y2\", \"FRAME cancel\", "
        "\"FRAMES step SECONDS\" or \"adverts on-screen\", found " +
        std::to_string(words.size()) + " fields"};
  const FrameRange frames = parseFrames(words[0]);
  Stroke stroke{parseFinger(words[1]), frames.first, frames.last, parsePosition(words[2], words[3]), {}, origin};
  // A stroke without a second point stays still, because `positionAt` then interpolates between
  // equal ends.
  stroke.to = stroke.from;
  if (words.size() == 6) {
    stroke.to = parsePosition(words[4], words[5]);
    // With one frame `positionAt` returns `from`, so the second point would never be reached.
    if (frames.first == frames.last) throw Problem{"a drag (X2 Y2) needs a range of frames, FIRST-LAST"};
  }
  // Lines of one finger may follow each other directly: 1-5 at one place and 6-9 at another make
  // one touch that moves, which is how `InputRecorder` writes a moving finger.
  addStroke(std::move(stroke), false);
}

// "10-20:100:200" holds finger 0 at (100, 200) from frame 10 to 20. A single frame is accepted for
// a hold as well; only a tap restricts the range.
void ScriptedInput::addShorthand(std::string_view argument, const std::string& origin, bool oneFrame) {
  const std::vector<std::string_view> parts = split(argument, ':');
  if (parts.size() != 3) throw Problem{oneFrame ? "expected FRAME:X:Y" : "expected FIRST-LAST:X:Y"};
  const FrameRange frames = parseFrames(parts[0]);
  if (oneFrame && frames.first != frames.last)
    throw Problem{"a tap lasts one frame; use --hold FIRST-LAST:X:Y for a range"};
  const glm::vec2 position = parsePosition(parts[1], parts[2]);
  // A shorthand promises a touch of its own that begins and ends where it says.
  addStroke({0, frames.first, frames.last, position, position, origin}, true);
}

// All checks come before the insertion. `requireNoOverlap` also rules out a stroke with the same
// first frame, so `emplace` cannot find its key taken and drop the new one.
void ScriptedInput::addStroke(Stroke stroke, bool ownTouch) {
  requireNoOverlap(stroke);
  if (ownTouch) requireSeparateTouch(stroke);
  requireNoCancelDuring(stroke);
  // Copied out because `stroke` is moved from in the call that needs its key.
  const int finger = stroke.finger;
  const std::int64_t first = stroke.first;
  strokes_[finger].emplace(first, std::move(stroke));
}

void ScriptedInput::addCancel(std::int64_t frame, const std::string& origin) {
  for (const auto& [finger, strokes] : strokes_)
    if (const Stroke* down = strokeAt(finger, frame))
      throw Problem{"the touches cannot be canceled at frame " + std::to_string(frame) + ": finger " +
                    std::to_string(finger) + " is down then (" + down->origin + ")"};
  // Canceling the same frame twice is no error; `emplace` keeps the first origin.
  cancels_.emplace(frame, origin);
}

// With 10-20 present, adding 15-30 finds that range running at 15 and reports frame 15. Adding
// 5-12 finds nothing at 5, but the next range starts at 10, which is within 12, so frame 10 is
// reported.
void ScriptedInput::addSteps(std::int64_t first, Steps steps) {
  // Ranges never overlap, so the earliest shared frame is `first` or the next range's start.
  const auto* other = stepsAt(first);
  std::int64_t shared = first;
  if (other == nullptr) {
    auto after = steps_.upper_bound(first);
    if (after != steps_.end() && after->first <= steps.last) {
      other = &*after;
      shared = after->first;
    }
  }
  if (other != nullptr)
    throw Problem{"frame " + std::to_string(shared) + " has two time steps (also at " + other->second.origin + ")"};
  steps_.emplace(first, std::move(steps));
}

void ScriptedInput::addAdvertsOnScreen(const std::string& origin) {
  if (advertsOnScreen()) throw Problem{"\"adverts on-screen\" is given twice (also at " + advertsOrigin_ + ")"};
  // The origin doubles as the flag `advertsOnScreen` tests. It cannot be empty, as `fromText`
  // always puts a colon and a line number in it.
  advertsOrigin_ = origin;
}

// With ranges 1-5 and 10-12, frame 7 steps back from 10 to 1-5, which ends too early, so the
// result is null.
const std::pair<const std::int64_t, ScriptedInput::Steps>* ScriptedInput::stepsAt(std::int64_t frame) const {
  auto after = steps_.upper_bound(frame);
  if (after == steps_.begin()) return nullptr;
  const auto& range = *std::prev(after);
  return range.second.last >= frame ? &range : nullptr;
}

std::optional<float> ScriptedInput::timeStep(std::int64_t frame) const {
  if (const auto* range = stepsAt(frame)) return range->second.seconds;
  return std::nullopt;
}

// Without overlaps, the range that starts last also ends last.
std::int64_t ScriptedInput::lastSteppedFrame() const { return steps_.empty() ? 0 : steps_.rbegin()->second.last; }

void ScriptedInput::requireNoOverlap(const Stroke& stroke) const {
  auto found = strokes_.find(stroke.finger);
  if (found == strokes_.end()) return;
  const FingerStrokes& strokes = found->second;
  // The strokes of one finger never overlap, so the earliest shared frame is in the stroke
  // running at stroke.first or, failing that, in the next one to start.
  auto after = strokes.upper_bound(stroke.first);
  const Stroke* other = nullptr;
  std::int64_t shared = 0;
  // With the finger down over 10-20, a new 15-25 is caught here at frame 15; a new 5-10 is caught
  // below at frame 10, since both ends count.
  if (after != strokes.begin() && std::prev(after)->second.last >= stroke.first) {
    other = &std::prev(after)->second;
    shared = stroke.first;
  } else if (after != strokes.end() && after->first <= stroke.last) {
    other = &after->second;
    shared = after->first;
  }
  if (other != nullptr)
    throw Problem{"finger " + std::to_string(stroke.finger) + " is down twice at frame " + std::to_string(shared) +
                  " (also at " + other->origin + ")"};
}

void ScriptedInput::requireNoCancelDuring(const Stroke& stroke) const {
  // The first cancel at or after the stroke's start decides: if it lies beyond the end, so do all
  // later ones.
  auto cancel = cancels_.lower_bound(stroke.first);
  if (cancel != cancels_.end() && cancel->first <= stroke.last)
    throw Problem{"finger " + std::to_string(stroke.finger) + " would be down at frame " +
                  std::to_string(cancel->first) + ", where the touches are canceled (" + cancel->second + ")"};
}

// For a hold over 10-20 only frames 9 and 21 need a look, because `requireNoOverlap` has already
// cleared those between. Script lines need no such check against shorthands: they are added only
// while `fromText` builds a new script, before any shorthand can be.
void ScriptedInput::requireSeparateTouch(const Stroke& stroke) const {
  for (const std::int64_t frame : {stroke.first - 1, stroke.last + 1})
    if (const Stroke* neighbour = strokeAt(stroke.finger, frame))
      throw Problem{"finger " + std::to_string(stroke.finger) + " is also down at frame " + std::to_string(frame) +
                    " (" + neighbour->origin + "), so the two would make one touch; leave a frame between them"};
}

// The same step back from `upper_bound` as in `stepsAt`. The pointer leads into the map, whose
// later insertions do not move its elements.
const ScriptedInput::Stroke* ScriptedInput::strokeAt(int finger, std::int64_t frame) const {
  auto found = strokes_.find(finger);
  if (found == strokes_.end()) return nullptr;
  auto after = found->second.upper_bound(frame);
  if (after == found->second.begin()) return nullptr;
  const Stroke& stroke = std::prev(after)->second;
  return stroke.last >= frame ? &stroke : nullptr;
}

}  // namespace topple::input
