/*
 * Checks which element a press, release or tap reaches and when that makes a click. Buttons made
 * by addButton write their names into `clicks`, so a test compares the names it expects in order.
 * Points are given from the middle of the interface, as the positions of elements on the canvas
 * are. The tests start with elements that overlap on one canvas or several, go on to elements that
 * cannot be clicked and presses that slide away or lose their element, and end with touch targets
 * and destroyed objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "ui_test_fixture.h"

namespace topple::ui {
namespace {

class EventSystemTest : public UiTest {
 protected:
  // A button that writes its name into `clicks` when clicked.
  Button* addButton(const std::string& name, SceneObject* parent, glm::vec2 position = {0, 0},
                    glm::vec2 size = {100, 100}) {
    Button* b = addElement<Button>(name, parent, position, size);
    // The name is captured by value, because the listener outlives the string this reference may
    // be bound to.
    b->clicked().addListener([this, name] { clicks.push_back(name); });
    return b;
  }

  std::vector<std::string> clicks;
};

TEST_F(EventSystemTest, LaterInDepthFirstOrderIsOnTop) {
  Button* a = addButton("A", canvasObject);
  // On screen A covers x 310..410, its child 350..450 and B 270..370.
  addButton("A/child", &a->object(), {40, 0});
  addButton("B", canvasObject, {-40, 0});

  // The middle of the screen is x 360, so the taps land at 315, 365, 405 and 660, to be held
  // against the ranges above.
  events.tap(screenPoint({-45, 0}));  // A and B: B is the later sibling
  events.tap(screenPoint({5, 0}));    // all three: B is after A's subtree
  events.tap(screenPoint({45, 0}));   // A and its child: the child draws over its parent
  events.tap(screenPoint({300, 0}));  // nothing there
  EXPECT_EQ(clicks, (std::vector<std::string>{"B", "B", "A/child"}));
}

TEST_F(EventSystemTest, HigherSortOrderWinsThenLaterCanvas) {
  addButton("Base", canvasObject);
  SceneObject* later = engine.createObject("Later");
  later->addComponent<Canvas>();
  addButton("Later", later);
  // Neither canvas has been given a sort order in this test, so the one made later is on top.
  events.tap(screenPoint({0, 0}));

  canvasObject->getComponent<Canvas>()->setSortOrder(5);
  events.tap(screenPoint({0, 0}));
  EXPECT_EQ(clicks, (std::vector<std::string>{"Later", "Base"}));
}

TEST_F(EventSystemTest, ElementsThatCannotBeClickedLetTheTapThrough) {
  const struct {
    const char* how;
    std::function<void(Button&)> disable;
  } cases[] = {
      {"inactive object", [](Button& b) { b.object().setActive(false); }},
      {"inactive parent", [](Button& b) { b.object().parent()->setActive(false); }},
      {"not interactable", [](Button& b) { b.setInteractable(false); }},
      {"component disabled", [](Button& b) { b.setEnabled(false); }},
      {"canvas disabled", [](Button& b) { b.object().parent()->getComponent<Canvas>()->setEnabled(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    clicks.clear();
    addButton("Below", canvasObject);
    SceneObject* overlay = engine.createObject("Overlay");
    overlay->addComponent<Canvas>()->setSortOrder(1);
    Button* top = addButton("Top", overlay);
    c.disable(*top);
    // Both buttons lie under this point and Top's canvas is sorted higher, so "Below" is clicked
    // only if Top lets the tap through.
    events.tap(screenPoint({0, 0}));
    EXPECT_EQ(clicks, std::vector<std::string>{"Below"});
    for (SceneObject* o : canvasObject->children()) engine.destroy(o);
    engine.destroy(overlay);
    // Destruction waits for the end of a frame, so one is run to keep this round's buttons out of
    // the next.
    engine.runFrame(1 / 60.f);
  }
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameElement) {
  addButton("Left", canvasObject, {-100, 0});
  addButton("Right", canvasObject, {100, 0});

  // Left covers -150 to -50 across and Right 50 to 150. In the four attempts that follow, press
  // and release never share a button.
  events.press(screenPoint({-100, 0}));
  events.release(screenPoint({100, 0}));  // slid onto another button
  events.press(screenPoint({-100, 0}));
  events.release(screenPoint({0, 300}));  // slid off
  events.press(screenPoint({0, 300}));
  events.release(screenPoint({100, 0}));  // pressed on nothing
  events.release(screenPoint({100, 0}));  // released without a press
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(events.lastClicked());

  // Both -120 and -80 lie within Left, and 10 up or down is well within its 50 each way.
  events.press(screenPoint({-120, 10}));
  events.release(screenPoint({-80, -10}));  // moved, but stayed on the button
  EXPECT_EQ(clicks, std::vector<std::string>{"Left"});
}

// A click needs the element clickable from the press to the release: one that went away for a
// moment, or that appeared over the finger after the press began, never had the press.
TEST_F(EventSystemTest, AClickNeedsTheElementShownFromPressToRelease) {
  const struct {
    const char* how;
    std::function<void(Button&)> off;
    std::function<void(Button&)> on;
  } cases[] = {
      {"not interactable", [](Button& b) { b.setInteractable(false); }, [](Button&) {}},
      {"not interactable for a moment", [](Button& b) { b.setInteractable(false); },
       [](Button& b) { b.setInteractable(true); }},
      {"hidden for a moment", [](Button& b) { b.object().setActive(false); },
       [](Button& b) { b.object().setActive(true); }},
      {"its parent hidden for a moment", [](Button& b) { b.object().parent()->setActive(false); },
       [](Button& b) { b.object().parent()->setActive(true); }},
      {"disabled for a moment", [](Button& b) { b.setEnabled(false); }, [](Button& b) { b.setEnabled(true); }},
  };
  // Gives the button a parent that can be hidden without touching the canvas. It is smaller than
  // the button, which does not matter for the press.
  SceneObject* holder = addRect("Holder", canvasObject, {0, 0}, {10, 10});
  Button* b = addButton("B", holder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    events.press(screenPoint({0, 0}));
    c.off(*b);
    // No frame or event comes between the two changes, so at the release the button looks just as
    // it did at the press. Having been off in between must still cost it the click.
    c.on(*b);
    events.release(screenPoint({0, 0}));
    EXPECT_TRUE(clicks.empty());
    // The first case leaves the button not interactable up to the release, so it is put right here
    // for the next round.
    b->setInteractable(true);
  }

  b->object().setActive(false);
  // The button is hidden now, so this press begins on nothing, and showing the button afterwards
  // must not hand it the press.
  events.press(screenPoint({0, 0}));
  b->object().setActive(true);
  events.release(screenPoint({0, 0}));
  EXPECT_TRUE(clicks.empty()) << "shown after the press began";

  events.tap(screenPoint({0, 0}));
  EXPECT_EQ(clicks, std::vector<std::string>{"B"}) << "a press that begins and ends on it clicks";
}

// A touch target is an image that takes the presses on it: nothing under it is reached, although
// it clicks nothing itself. Buttons drawn over it are reached as before.
TEST_F(EventSystemTest, ATouchTargetStopsPressesFromReachingWhatLiesUnderIt) {
  addButton("Below", canvasObject);
  // Covers the whole 720 by 1280 interface and comes after Below, so it lies over that button
  // everywhere.
  Image* panel = addElement<Image>("Panel", canvasObject, {0, 0}, {720, 1280});
  panel->setTouchTarget(true);
  addButton("OnPanel", &panel->object(), {0, 300});

  EXPECT_TRUE(events.press(screenPoint({0, 0})));
  events.release(screenPoint({0, 0}));
  // The press is taken, yet hit() gives null, because hit() names only what could be clicked and
  // the panel clicks nothing.
  EXPECT_EQ(events.hit(screenPoint({0, 0})), nullptr);
  events.tap(screenPoint({0, 300}));
  EXPECT_EQ(clicks, std::vector<std::string>{"OnPanel"});

  const struct {
    const char* how;
    std::function<void()> off;
  } letThrough[] = {
      {"not a touch target", [&] { panel->setTouchTarget(false); }},
      {"image disabled", [&] { panel->setEnabled(false); }},
      {"panel hidden", [&] { panel->object().setActive(false); }},
  };
  for (const auto& c : letThrough) {
    SCOPED_TRACE(c.how);
    clicks.clear();
    c.off();
    events.tap(screenPoint({0, 0}));
    EXPECT_EQ(clicks, std::vector<std::string>{"Below"});
    // Puts back all three settings, whichever one the case changed, so each round starts from a
    // panel that stops presses.
    panel->setTouchTarget(true);
    panel->setEnabled(true);
    panel->object().setActive(true);
  }
}

TEST_F(EventSystemTest, ATouchTargetOnAnotherCanvasCoversTheCanvasesBelowIt) {
  addButton("Base", canvasObject);
  SceneObject* overlay = engine.createObject("Overlay");
  overlay->addComponent<Canvas>()->setSortOrder(1);
  addElement<Image>("Cover", overlay, {0, 0}, {200, 200})->setTouchTarget(true);
  events.tap(screenPoint({0, 0}));
  EXPECT_TRUE(clicks.empty());
  // The cover reaches 100 to each side and Base only 50, so at 300 there is neither.
  EXPECT_FALSE(events.press(screenPoint({300, 0}))) << "beside the cover nothing takes the press";
}

TEST_F(EventSystemTest, ANotInteractableButtonOnATouchTargetImageStillStopsTheTap) {
  addButton("Below", canvasObject);
  Button* top = addButton("Top", canvasObject);
  // A button that is not interactable lets taps through on its own. The touch target on the same
  // object is what holds this one back.
  top->object().addComponent<Image>()->setTouchTarget(true);
  top->setInteractable(false);
  EXPECT_TRUE(events.press(screenPoint({0, 0})));
  events.release(screenPoint({0, 0}));
  EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, LastClickedIsSetBeforeTheHandlersRunAndEmptiesWhenDestroyed) {
  Button* b = addButton("B", canvasObject);
  Ref<SceneObject> seenByHandler;
  b->clicked().addListener([&] { seenByHandler = events.lastClicked(); });
  Toggle* t = addElement<Toggle>("T", canvasObject, {0, 300}, {100, 100});

  events.tap(screenPoint({0, 0}));
  EXPECT_EQ(seenByHandler.get(), &b->object());
  // A toggle counts as clicked just as a button does, and this single tap turns it on.
  events.tap(screenPoint({0, 300}));
  EXPECT_EQ(events.lastClicked().get(), &t->object());
  EXPECT_TRUE(t->isOn());

  engine.destroy(&t->object());
  engine.runFrame(1 / 60.f);
  // Nothing was clicked since, so the reference emptied by itself when its object was freed.
  EXPECT_FALSE(events.lastClicked());
}

TEST_F(EventSystemTest, DestroyedCanvasIsForgotten) {
  SceneObject* overlay = engine.createObject("Overlay");
  overlay->addComponent<Canvas>()->setSortOrder(1);
  addButton("Overlay", overlay);
  addButton("Base", canvasObject);
  engine.destroy(overlay);
  engine.runFrame(1 / 60.f);
  // The overlay was sorted above Base and covered the same spot, so if its canvas were still
  // listed the tap would go there first.
  events.tap(screenPoint({0, 0}));
  EXPECT_EQ(clicks, std::vector<std::string>{"Base"});
}

}  // namespace
}  // namespace topple::ui
