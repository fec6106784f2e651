#include "platform/input/vibration.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace topple::input {
namespace {

bool on_ = true;

}  // namespace

void vibrate([[maybe_unused]] int milliseconds) {
  if (!on_) return;
#ifdef __EMSCRIPTEN__
  // Browsers without the vibration interface (desktops, some phones) lack the function. The
  // script is C++ tokens to the preprocessor and to clang-format, which would split a "===".
  EM_ASM(
      {
        if (navigator.vibrate) navigator.vibrate($0);
      },
      milliseconds);
#endif
}

void setVibrationOn(bool on) { on_ = on; }

bool vibrationOn() { return on_; }

}  // namespace topple::input
