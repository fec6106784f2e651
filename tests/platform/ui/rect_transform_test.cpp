/*
 * Checks how positions and scales along the object tree turn into rectangles in screen pixels.
 * Local positions count from the parent with y up, while the resulting rectangles have y down and
 * start from the screen centre at (360, 640). The cases cover nesting, an object without a
 * rectangle, a canvas inside another, a negative scale and the edges of a rectangle.
 */
#include <gtest/gtest.h>

#include "ui_test_fixture.h"

namespace topple::ui {
namespace {

using RectTransformTest = UiTest;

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
  // Were this placement counted, every number below would be shifted and three times as large.
  canvasObject->setLocalScale({3, 3, 3});
  SceneObject* panel = engine.createObject("Panel", canvasObject);  // no rectangle of its own
  panel->setLocalPosition({100, 0, 0});
  panel->setLocalScale({2, 2, 1});
  SceneObject* row = addRect("Row", panel, {10, 20}, {40, 40});
  // A scale affects the object's own size and its children, but not its own position: Row's offset
  // uses only the panel's factor 2, and its scale becomes (2 * 0.5, 2 * 1).
  row->setLocalScale({0.5f, 1, 1});
  SceneObject* cell = addRect("Cell", row, {-8, 5}, {10, 10});

  // Row: offset 100 + 2 * 10 = 120, 2 * 20 = 40; scale (1, 2).
  const ScreenPlacement rowPlacement = row->getComponent<RectTransform>()->screenPlacement();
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
  // The panel's offset of (200, 200) is dropped at the inner canvas. Had it counted, the centre
  // would be (560, 440) instead of (360, 640).
  expectRect(inside->getComponent<RectTransform>()->screenRect(), {355, 635}, {365, 645});
}

TEST_F(RectTransformTest, NegativeScaleMirrorsThePlacementButNotTheSize) {
  SceneObject* flipped = addRect("Flipped", canvasObject, {0, 0}, {10, 10});
  flipped->setLocalScale({-1, 1, 1});
  SceneObject* child = addRect("Child", flipped, {100, 0}, {20, 10});
  // The child's offset of 100 becomes -100, which puts its centre at x 260. Its width stays +20,
  // so min remains below max.
  expectRect(child->getComponent<RectTransform>()->screenRect(), {250, 635}, {270, 645});
}

TEST(ScreenRectTest, SharedEdgeBelongsToOneRect) {
  const ScreenRect left{{0, 0}, {10, 10}};
  const ScreenRect right{{10, 0}, {20, 10}};
  // x = 10 is the right edge of one and the left edge of the other. Leaving out the right edge
  // keeps a point on the border from hitting both.
  EXPECT_FALSE(left.contains({10, 5}));
  EXPECT_TRUE(right.contains({10, 5}));
  EXPECT_TRUE(left.contains({0, 0}));
}

}  // namespace
}  // namespace topple::ui
