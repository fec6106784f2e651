// Which elements the content check holds to keeping their taps: the drawn ones that cover the
// whole screen, shown or not.
#include "app/panel_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/check_messages.h"

namespace topple::app {
namespace {

using ::testing::ElementsAre;

// Builds panels under one canvas in a bare engine, without a session or content files, and
// collects the check's messages as strings.
class PanelCheckTest : public ::testing::Test {
 protected:
  // By default a panel is visible and is not made a touch target. The image is returned so that a
  // test can change one property of the panel.
  ui::Image* addPanel(const std::string& name, SceneObject* parent, glm::vec2 size, float alpha = 0.6f) {
    SceneObject* o = engine.createObject(name, parent);
    o->addComponent<ui::RectTransform>()->setSize(size);
    auto* image = o->addComponent<ui::Image>();
    image->setColor({0, 0, 0, alpha});
    return image;
  }
  std::vector<std::string> faults() {
    return testing_support::messagesOf([&](const auto& fault) { checkPanels(engine.roots(), fault); });
  }

  Engine engine;
  // This initializer creates an object in the engine, so the engine must stay declared above it.
  SceneObject* canvas = [this] {
    SceneObject* o = engine.createObject("Canvas");
    o->addComponent<ui::Canvas>();
    return o;
  }();
};

// Three of the panels must be reported. The others each differ in one way that exempts them.
TEST_F(PanelCheckTest, AFullScreenPanelDrawnOrHoldingControlsMustBeATouchTarget) {
  // An inactive panel is still reported, since it may be shown later.
  addPanel("Shop", canvas, {720, 1280})->object().setActive(false);
  addPanel("Target", canvas, {720, 1280})->setTouchTarget(true);
  // Half the size, twice the scale: it covers the screen all the same.
  SceneObject* scaled = engine.createObject("Scaled", canvas);
  scaled->setLocalScale({2, 2, 1});
  // At twice the scale, 400 by 700 covers 800 by 1400, more than the 720 by 1280 screen.
  addPanel("Inner", scaled, {400, 700});
  addPanel("Flash", canvas, {720, 1280}, 0.0f);
  // As transparent as Flash, but it holds the Go panel, and that makes it count.
  ui::Image* clear = addPanel("Clear", canvas, {720, 1280}, 0.0f);
  addPanel("Go", &clear->object(), {300, 100});
  // One unit short of the full height, so it does not cover the screen.
  addPanel("Card", canvas, {720, 1279});
  addPanel("Off", canvas, {720, 1280})->setEnabled(false);
  const std::string fix =
      " lets taps through to what lies under it: make its Image a touch target "
      "(\"touchTarget\": true)";
  // ElementsAre also fixes the order, which here is that of creation.
  EXPECT_THAT(faults(), ElementsAre("the full-screen panel \"Canvas/Shop\"" + fix,
                                    "the full-screen panel \"Canvas/Scaled/Inner\"" + fix,
                                    "the full-screen panel \"Canvas/Clear\"" + fix));
}

}  // namespace
}  // namespace topple::app
