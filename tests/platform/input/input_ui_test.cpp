#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "input_test_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace topple::input {
namespace {

// Runs `frames` frames on an engine whose Input reads `source`, with an event system and a
// 100 x 100 button in the middle of the screen, (310, 590) to (410, 690) in screen points.
// Returns the frames the button was clicked in.
std::vector<std::int64_t> clickFrames(std::unique_ptr<InputSource> source, int frames = 12) {
  Engine engine;
  engine.addSystem(std::make_unique<Input>(std::move(source)));
  engine.addSystem(std::make_unique<ui::EventSystem>());
  SceneObject* canvas = engine.createObject("Canvas");
  canvas->addComponent<ui::Canvas>();
  SceneObject* button = engine.createObject("Button", canvas);
  button->addComponent<ui::RectTransform>()->setSize({100, 100});
  std::vector<std::int64_t> clicks;
  button->addComponent<ui::Button>()->clicked().addListener([&] { clicks.push_back(engine.time().frameCount); });
  for (int i = 0; i < frames; ++i) engine.runFrame(1.0f / 60.0f);
  return clicks;
}

TEST(InputFeedsTheUiTest, TheFirstFingerDownPressesWhereItBeginsAndReleasesWhereItEnds) {
  const struct {
    const char* script;
    std::vector<std::int64_t> clicks;
  } cases[] = {
      {"1 0 360 640", {2}},  // a tap clicks as the finger lifts
      {"1 0 360 640\n3 0 330 600", {2, 4}},
      {"1-10 0 360 640", {11}},
      {"1-5 0 360 640 400 680", {6}},  // moved, but stayed on the button
      {"1-5 0 360 640 600 640", {}},   // slid off
      {"1-5 0 600 640 360 640", {}},   // slid on
      {"1-3 0 360 640\n4 cancel", {}},
      {"1-6 0 100 100\n3 1 360 640", {}},     // a second finger does not reach the UI
      {"1-3 1 360 640\n2-6 0 100 100", {4}},  // the first finger down, whatever its number
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(clickFrames(std::make_unique<ScriptedInput>(ScriptedInput::fromText(c.script, "script"))), c.clicks);
  }
}

TEST(InputFeedsTheUiTest, AMouseButtonPressesAndReleasesLikeAFinger) {
  auto source = std::make_unique<QueuedSource>();
  auto& f = source->frames;
  f[1].pointer = PointerInput{{360, 640}, false};
  f[2].pointer = PointerInput{{360, 640}, true};
  f[3].pointer = PointerInput{{370, 650}, true};
  f[4].pointer = PointerInput{{370, 650}, false};  // released on the button
  f[5].pointer = PointerInput{{360, 640}, true};
  f[6].pointer = PointerInput{{10, 10}, false};  // released off it
  EXPECT_EQ(clickFrames(std::move(source)), std::vector<std::int64_t>{4});
}

// What the game sees of each frame with a 100 x 100 button in the middle of the screen, (310, 590)
// to (410, 690), and a touch-target panel over the top quarter, y 0 to 320: per frame the touches
// listed, then "held" while the button reads held, then the "Mouse X" movement when not 0.
std::vector<std::string> whatTheGameSees(std::string_view script, int frames) {
  Engine engine;
  const Input& input =
      engine.addSystem(std::make_unique<Input>(std::make_unique<ScriptedInput>(ScriptedInput::fromText(script, "s"))));
  engine.addSystem(std::make_unique<ui::EventSystem>());
  SceneObject* canvas = engine.createObject("Canvas");
  canvas->addComponent<ui::Canvas>();
  SceneObject* button = engine.createObject("Button", canvas);
  button->addComponent<ui::RectTransform>()->setSize({100, 100});
  button->addComponent<ui::Button>();
  SceneObject* panel = engine.createObject("Panel", canvas);
  panel->setLocalPosition({0, 480, 0});
  panel->addComponent<ui::RectTransform>()->setSize({720, 320});
  panel->addComponent<ui::Image>()->setTouchTarget(true);
  std::vector<std::string> seen;
  for (int i = 0; i < frames; ++i) {
    engine.runFrame(1.0f / 60.0f);
    std::string frame = describeTouches(input);
    if (input.mouseButton(0)) frame += " held";
    if (input.axis("Mouse X") != 0.0f) frame += " x" + std::to_string(static_cast<int>(input.axis("Mouse X") * 10));
    seen.push_back(frame);
  }
  return seen;
}

TEST(InputFeedsTheUiTest, ATouchTheInterfaceTakesIsKeptFromTheGameUntilItLifts) {
  EXPECT_EQ(whatTheGameSees("1-2 0 360 640 380 640", 3), (std::vector<std::string>{"", "", ""})) << "on the button";
  EXPECT_EQ(whatTheGameSees("1-2 0 360 100 380 300", 3), (std::vector<std::string>{"", "", ""}))
      << "on the panel, however it moves";
  EXPECT_EQ(whatTheGameSees("1-2 0 360 900 360 640", 3),
            (std::vector<std::string>{"0 Began (360,900) d(0,0) held", "0 Moved (360,640) d(0,-260) held",
                                      "0 Ended (360,640) d(0,0)"}))
      << "begun on open ground, it stays the game's over the button";
  EXPECT_EQ(whatTheGameSees("1-3 0 360 640\n2-3 1 100 900 120 900", 4),
            (std::vector<std::string>{"", "1 Began (100,900) d(0,0) held", "1 Moved (120,900) d(20,0) held x20",
                                      "1 Ended (120,900) d(0,0)"}))
      << "a second finger is the game's while the first rests on the button";
  EXPECT_EQ(whatTheGameSees("1 0 360 640\n3 0 360 900", 4),
            (std::vector<std::string>{"", "", "0 Began (360,900) d(0,0) held", "0 Ended (360,900) d(0,0)"}))
      << "the same finger down again on open ground is a new touch, the game's";
}

}  // namespace
}  // namespace topple::input
