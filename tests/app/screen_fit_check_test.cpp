// Which elements the content check finds cut off on the widest and the tallest screen shapes.
#include "app/screen_fit_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/screen_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/check_messages.h"

namespace topple::app {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ScreenFitCheckTest : public ::testing::Test {
 protected:
  // `Drawn` is the component that gives the element something to draw. With an empty anchor the
  // position counts from the middle of the screen, y upward.
  template <class Drawn = ui::Image>
  SceneObject* add(const std::string& name, SceneObject* parent, glm::vec2 position, glm::vec2 size,
                   const std::string& anchor = "") {
    SceneObject* o = engine.createObject(name, parent);
    o->setLocalPosition({position, 0});
    auto* rect = o->addComponent<ui::RectTransform>();
    rect->setSize(size);
    rect->setAnchor(anchor);
    o->addComponent<Drawn>();
    return o;
  }
  std::vector<std::string> faults() {
    return testing_support::messagesOf([&](const auto& fault) { checkScreenFit(engine.roots(), fault); });
  }

  Engine engine;
  // Has to be declared after `engine`: members are initialised in that order, and this one creates
  // an object in it.
  SceneObject* canvas = [this] {
    SceneObject* o = engine.createObject("Canvas");
    o->addComponent<ui::Canvas>();
    return o;
  }();
};

TEST_F(ScreenFitCheckTest, ElementsPinnedToTheirEdgeOrNearTheMiddleFitEveryShape) {
  SceneObject* hud = engine.createObject("HUD", canvas);
  // Pinned to the top, its upper edge stays 55 - 36 = 19 below the screen's top at any height.
  add<ui::Text>("Coins", hud, {-180, -55}, {280, 72}, "UpperCenter");
  add("Go", hud, {-150, 205}, {380, 120}, "LowerCenter");
  // Stretch makes it follow the screen; a fixed height of 1280 would overrun the 960-tall shape.
  add("Cover", canvas, {0, 0}, {720, 1280}, "Stretch");
  add("Squares", canvas, {0, 250}, {170, 130});
  // Rectangles that draw nothing are not measured: a row holding others, a switched-off image.
  engine.createObject("Row", canvas)->addComponent<ui::RectTransform>()->setSize({2000, 2000});
  // Were it drawn, it would be a fault: 600 from the middle is past the short screen's half height
  // of 480.
  add("Off", canvas, {0, 600}, {100, 100})->getComponent<ui::Image>()->setEnabled(false);
  EXPECT_THAT(faults(), IsEmpty());
}

// On the 960-tall shape the middle is 480 from the top, so Counter's centre lands at 480 - 585 =
// -105; half its height of 72 either way gives the reported -141 to -69.
TEST_F(ScreenFitCheckTest, WhatLeavesTheScreenOfEitherShapeIsAFaultNamingObjectShapeAndEdge) {
  // Placed from the middle for the 1280-tall screen: past the top of the 960-tall one.
  add<ui::Text>("Counter", canvas, {-180, 585}, {280, 72});
  // Hidden now, shown later: it counts.
  add("Shop", canvas, {0, -560}, {300, 100})->setActive(false);
  // Pinned to the bottom, but so far up that the short screen loses its top.
  add("Tall", canvas, {0, 1000}, {100, 100}, "LowerCenter");
  // Its right edge is at 360 + 300 + 100 = 760 on both shapes, each 720 wide, hence two faults.
  add("Wide", canvas, {300, 0}, {200, 50});
  // Order counts: the 3:4 screen's faults come first, in the order the elements were added, then
  // the 9:21 screen's.
  EXPECT_THAT(faults(),
              ElementsAre("the element \"Canvas/Counter\" leaves the 3:4 screen (720 x 960) past its top edge: its "
                          "rectangle is (40, -141)-(320, -69); pin it to the nearer edge (\"anchor\") or bring it "
                          "nearer the middle",
                          testing::StartsWith("the element \"Canvas/Shop\" leaves the 3:4 screen (720 x 960) past its "
                                              "bottom edge"),
                          testing::StartsWith("the element \"Canvas/Tall\" leaves the 3:4 screen (720 x 960) past its "
                                              "top edge"),
                          testing::StartsWith("the element \"Canvas/Wide\" leaves the 3:4 screen (720 x 960) past its "
                                              "right edge"),
                          testing::StartsWith("the element \"Canvas/Wide\" leaves the 9:21 screen (720 x 1680) past "
                                              "its right edge")));
}

TEST_F(ScreenFitCheckTest, TheEngineKeepsTheScreenItHad) {
  add("Go", canvas, {0, 0}, {100, 100});
  auto& screens = engine.ensureSystem<render::ScreenSystem>();
  // A phone's shape with insets, unlike either shape the check tries, so one left behind would
  // show.
  screens.setScreen(render::screenForWindow({390, 844}, {47, 0, 34, 0}));
  // This has to be a copy: a reference would compare the screen with itself.
  const render::VirtualScreen before = screens.screen();
  faults();
  EXPECT_EQ(screens.screen().size, before.size);
  EXPECT_EQ(screens.screen().safeMin, before.safeMin);
}

}  // namespace
}  // namespace topple::app
