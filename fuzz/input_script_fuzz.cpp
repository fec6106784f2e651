// The input-script reader on any text: a script it takes answers every frame it covers; one it
// refuses names the line.
#include <algorithm>
#include <string_view>

#include "platform/input/input_script_error.h"
#include "platform/input/scripted_input.h"

using namespace topple;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    input::ScriptedInput script = input::ScriptedInput::fromText(text, "fuzz");
    const std::int64_t last = std::min<std::int64_t>(script.lastSteppedFrame(), 200);
    for (std::int64_t frame = 1; frame <= std::max<std::int64_t>(last, 50); ++frame) {
      script.next(frame);
      script.timeStep(frame);
    }
  } catch (const input::InputScriptError&) {
  }
  return 0;
}
