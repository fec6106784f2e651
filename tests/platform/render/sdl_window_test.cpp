/*
 * Opens SDL windows and checks what comes back: size, flavour and handle when a window can open, a
 * WindowError when there is no display. The failing case is set up through process-wide
 * environment variables. ScopedEnvironment changes those and notes what each held before.
 */
#include "platform/render/sdl_window.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <string>

#include "gl_test_fixture.h"

namespace topple::render {
namespace {

// Sets or clears environment variables for one test and puts them back afterwards.
class ScopedEnvironment {
 public:
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }
  void set(const std::string& name, const char* value) {
    // setenv may overwrite or move the text getenv points to, so it is copied into a string first;
    // nullopt marks a variable that was unset, as opposed to set but empty.
    const char* old = getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(SdlWindow, AnOffscreenWindowHasTheAskedSizeOrTheReferenceSize) {
  EXPECT_EQ(openTestWindow(GlFlavour::Core33, {300, 500})->drawableSize(), glm::ivec2(300, 500));
  // A zero size asks for the reference size, 720 by 1280.
  const auto reference = openTestWindow(GlFlavour::Es30, glm::ivec2(0));
  EXPECT_EQ(reference->drawableSize(), glm::ivec2(720, 1280));
  EXPECT_EQ(reference->windowSize(), glm::ivec2(720, 1280));
  EXPECT_EQ(reference->flavour(), GlFlavour::Es30);
  EXPECT_NE(reference->handle(), nullptr);
}

TEST(SdlWindow, WithoutADisplayAWindowIsRefusedInOneLineAndNoDisplayIsAvailable) {
  ScopedEnvironment environment;
  environment.set("DISPLAY", nullptr);
  environment.set("WAYLAND_DISPLAY", nullptr);
  // A driver named here, such as offscreen, could open a window without a display and spoil the
  // case.
  environment.set("SDL_VIDEODRIVER", nullptr);
  WindowOptions options;
  options.hidden = true;
  try {
    SdlWindow::open(options);
    ADD_FAILURE() << "a window opened without a display";
  } catch (const WindowError& e) {
    EXPECT_NE(std::string(e.what()).find("no display"), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
  }
  EXPECT_FALSE(displayAvailable());
  environment.set("SDL_VIDEODRIVER", "offscreen");
  EXPECT_FALSE(displayAvailable()) << "the offscreen driver is no display";
}

}  // namespace
}  // namespace topple::render
