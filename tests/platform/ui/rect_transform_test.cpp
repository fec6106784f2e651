/*
 * Checks how RectTransform turns positions relative to a parent, y up, into rectangles on the
 * virtual screen, y down. Each test builds a small tree under the fixture's canvas, and the
 * expected numbers follow from offsets and scales gathered on the way down from that canvas. Later
 * tests add anchors, which replace the parent's position with a point of the screen, and replace
 * the screen itself through ScreenSystem. Where no screen is set, the numbers rest on one of 720 x
 * 1280 with its centre at (360, 640).
 */
#include <gtest/gtest.h>

#include "platform/render/screen_system.h"
#include "ui_test_fixture.h"

namespace topple::ui {
namespace {

using RectTransformTest = UiTest;

// Here min is the upper left corner, as y grows downwards. The comparison allows float rounding of
// a few units in the last place, which the scaled screens below need.
void expectRect(const ScreenRect& rect, glm::vec2 min, glm::vec2 max) {
  EXPECT_FLOAT_EQ(rect.min.x, min.x);
  EXPECT_FLOAT_EQ(rect.min.y, min.y);
  EXPECT_FLOAT_EQ(rect.max.x, max.x);
  EXPECT_FLOAT_EQ(rect.max.y, max.y);
}

TEST_F(RectTransformTest, ChildOfCanvasIsPlacedFromTheScreenCentreWithYUp) {
  SceneObject* badge = addRect("Badge", canvasObject, {100, 200}, {50, 20});
  // Centre (360 + 100, 640 - 200), half size (25, 10).
  expectRect(badge->getComponent<RectTransform>()->screenRect(), {435, 430}, {485, 450});
}

TEST_F(RectTransformTest, NestedPositionsAddUpAndScalesMultiply) {
  // The canvas object's own placement is not part of the layout.
  canvasObject->setLocalPosition({1000, 1000, 0});
  // A scale of 3 that leaked into the layout would triple every offset and size below, so the
  // expected numbers show that it is left out.
  canvasObject->setLocalScale({3, 3, 3});
  SceneObject* panel = engine.createObject("Panel", canvasObject);  // no rectangle of its own
  // An object without a RectTransform still passes its position and scale on to those below it.
  panel->setLocalPosition({100, 0, 0});
  panel->setLocalScale({2, 2, 1});
  SceneObject* row = addRect("Row", panel, {10, 20}, {40, 40});
  row->setLocalScale({0.5f, 1, 1});
  SceneObject* cell = addRect("Cell", row, {-8, 5}, {10, 10});

  // Row: offset 100 + 2 * 10 = 120, 2 * 20 = 40; scale (1, 2).
  const ScreenPlacement rowPlacement = row->getComponent<RectTransform>()->screenPlacement();
  // The offset (120, 40) from the centre (360, 640) gives (480, 600), as up on the canvas is a
  // smaller y on the screen. The scale is (2 * 0.5, 2 * 1).
  EXPECT_EQ(rowPlacement.centre, glm::vec2(480, 600));
  EXPECT_EQ(rowPlacement.scale, glm::vec2(1, 2));
  expectRect(row->getComponent<RectTransform>()->screenRect(), {460, 560}, {500, 640});
  // Cell: offset (120 + 1 * -8, 40 + 2 * 5) = (112, 50); size (10, 20).
  expectRect(cell->getComponent<RectTransform>()->screenRect(), {467, 580}, {477, 600});
}

TEST_F(RectTransformTest, NestedCanvasStartsItsOwnLayout) {
  SceneObject* panel = addRect("Panel", canvasObject, {200, 200}, {10, 10});
  SceneObject* overlay = engine.createObject("Overlay", panel);
  overlay->addComponent<Canvas>();
  SceneObject* inside = addRect("Inside", overlay, {0, 0}, {10, 10});
  // The panel's (200, 200) is dropped at the inner canvas, so the element sits on the screen
  // centre: 360 and 640, each plus and minus 5.
  expectRect(inside->getComponent<RectTransform>()->screenRect(), {355, 635}, {365, 645});
}

TEST_F(RectTransformTest, NegativeScaleMirrorsThePlacementButNotTheSize) {
  SceneObject* flipped = addRect("Flipped", canvasObject, {0, 0}, {10, 10});
  flipped->setLocalScale({-1, 1, 1});
  SceneObject* child = addRect("Child", flipped, {100, 0}, {20, 10});
  // The parent's -1 turns the offset 100 into -100, which puts the centre at x 260. The width
  // stays a positive 20, so min remains left of max: 250 to 270.
  expectRect(child->getComponent<RectTransform>()->screenRect(), {250, 635}, {270, 645});
}

// Anchored elements on every shape the screen takes, with and without a phone's insets.
TEST_F(RectTransformTest, AnchorsPinElementsToTheSafeAreaOfEveryShape) {
  // A panel with a position and a scale of its own, as the scenes nest their controls.
  SceneObject* panel = addRect("Panel", canvasObject, {40, 30}, {720, 1280});
  panel->setLocalScale({1, 1, 1});
  SceneObject* top = addRect("Top", panel, {-180, -55}, {280, 72});
  top->getComponent<RectTransform>()->setAnchor("UpperCenter");
  SceneObject* bottom = addRect("Bottom", panel, {-150, 205}, {380, 120});
  bottom->getComponent<RectTransform>()->setAnchor("LowerCenter");
  SceneObject* corner = addRect("Corner", panel, {10, -10}, {20, 20});
  corner->getComponent<RectTransform>()->setAnchor("UpperRight");
  SceneObject* label = addRect("Label", bottom, {0, 6}, {380, 120});  // follows its pinned parent
  SceneObject* free = addRect("Free", panel, {0, 250}, {170, 130});   // no anchor: from its parent

  // The 390 x 844 phone's insets, 47 and 34 window pixels, are 86.77 and 62.77 virtual pixels.
  const float top390 = 47.0f * 720.0f / 390.0f, bottom390 = 34.0f * 720.0f / 390.0f;
  const struct {
    const char* shape;
    render::VirtualScreen screen;
  } cases[] = {
      {"9:16", render::screenForWindow({720, 1280})},
      {"4:3", render::screenForWindow({600, 800})},
      {"21:9", render::screenForWindow({900, 2100})},
      {"390x844 with insets", render::screenForWindow({390, 844}, {47, 0, 34, 0})},
  };
  auto& screens = engine.ensureSystem<render::ScreenSystem>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    // The elements are built once and only the screen changes, so each round also shows that the
    // rectangles follow the current screen and keep nothing from the round before.
    screens.setScreen(c.screen);
    const glm::vec2 size = c.screen.size;
    const float safeTop = c.screen.safeMin.y, safeBottom = c.screen.safeMax.y;
    // The panel's (40, 30) plays no part for a pinned element: x is 360 - 180 = 180, and y is 55
    // below the safe area's top edge.
    expectRect(top->getComponent<RectTransform>()->screenRect(), {180 - 140, safeTop + 55 - 36},
               {180 + 140, safeTop + 55 + 36});
    expectRect(bottom->getComponent<RectTransform>()->screenRect(), {210 - 190, safeBottom - 205 - 60},
               {210 + 190, safeBottom - 205 + 60});
    // A pinned element is not pushed back inside: its centre is 10 to the right of the edge at
    // 720, so it hangs over to 740.
    expectRect(corner->getComponent<RectTransform>()->screenRect(), {720, safeTop}, {740, safeTop + 20});
    // The label has no anchor and adds its 6 upwards to its parent's pinned centre, hence 205 + 6
    // = 211 above the safe bottom.
    expectRect(label->getComponent<RectTransform>()->screenRect(), {20, safeBottom - 211 - 60},
               {400, safeBottom - 211 + 60});
    // Unpinned elements keep their meaning: from their parent, the canvas's from the screen centre.
    expectRect(free->getComponent<RectTransform>()->screenRect(), {400 - 85, size.y / 2 - 280 - 65},
               {400 + 85, size.y / 2 - 280 + 65});
  }
  // Index 3 is the phone with insets, so a row added before it in the table would make these three
  // checks look at another shape.
  EXPECT_FLOAT_EQ(cases[3].screen.size.y, 720.0f * 844.0f / 390.0f);
  EXPECT_NEAR(cases[3].screen.safeMin.y, top390, 0.01f);
  EXPECT_NEAR(cases[3].screen.safeMax.y, cases[3].screen.size.y - bottom390, 0.01f);
}

TEST_F(RectTransformTest, AStretchedElementCoversTheWholeScreenInsetsAndAll) {
  SceneObject* cover = addRect("Cover", canvasObject, {30, 40}, {720, 1280});
  cover->getComponent<RectTransform>()->setAnchor("Stretch");
  SceneObject* inside = addRect("Inside", cover, {0, 100}, {10, 10});
  engine.ensureSystem<render::ScreenSystem>().setScreen(render::screenForWindow({390, 844}, {47, 0, 34, 0}));
  const float height = 720.0f * 844.0f / 390.0f;
  // Neither the position (30, 40) nor the size 720 x 1280 counts once the anchor is Stretch; the
  // height is the phone's, about 1558.
  expectRect(cover->getComponent<RectTransform>()->screenRect(), {0, 0}, {720, height});
  // Its children are placed from the screen's centre, its own position left out.
  expectRect(inside->getComponent<RectTransform>()->screenRect(), {355, height / 2 - 105}, {365, height / 2 - 95});
}

// The anchor replaces the panel's position (300, 300) but not its scale, which still multiplies
// both the offset and the size of the pinned element.
TEST_F(RectTransformTest, APinnedElementsPositionTakesItsParentsScale) {
  SceneObject* panel = engine.createObject("Panel", canvasObject);
  panel->setLocalPosition({300, 300, 0});
  panel->setLocalScale({2, 2, 1});
  SceneObject* pinned = addRect("Pinned", panel, {10, 20}, {10, 10});
  pinned->getComponent<RectTransform>()->setAnchor("LowerLeft");
  // From (0, 1280): 2 * (10, 20) across and up, 20 x 20 large.
  expectRect(pinned->getComponent<RectTransform>()->screenRect(), {10, 1230}, {30, 1250});
}

TEST_F(RectTransformTest, AnUnknownAnchorIsAFaultAtItsKeyAndKeepsTheLastGoodOne) {
  SceneObject* element = addRect("Element", canvasObject, {0, -10}, {10, 10});
  auto* rect = element->getComponent<RectTransform>();
  // Having no anchor at all is valid and reports no fault.
  EXPECT_TRUE(rect->contentFaults().empty());
  rect->setAnchor("UpperCenter");
  rect->setAnchor("Top");
  const std::vector<ContentFault> faults = rect->contentFaults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].pointer, "/anchor");
  EXPECT_NE(faults[0].message.find("unknown anchor \"Top\": \"Stretch\" or one of UpperLeft"), std::string::npos)
      << faults[0].message;
  // Still placed by UpperCenter: 10 below the top edge, so y runs from 5 to 15. Without an anchor
  // the same position would lie 10 below the screen centre.
  expectRect(rect->screenRect(), {355, 5}, {365, 15});
}

// A rectangle contains its min edges but not its max edges, so a point on the border between two
// neighbours, here x = 10, hits exactly one of them.
TEST(ScreenRectTest, SharedEdgeBelongsToOneRect) {
  const ScreenRect left{{0, 0}, {10, 10}};
  const ScreenRect right{{10, 0}, {20, 10}};
  EXPECT_FALSE(left.contains({10, 5}));
  EXPECT_TRUE(right.contains({10, 5}));
  EXPECT_TRUE(left.contains({0, 0}));
}

}  // namespace
}  // namespace topple::ui
