// Labels measured against their elements with the game's font: their own text and the texts the
// game's code writes on them.
#include "app/caption_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/draw2d/font_atlas.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "shop/main_menu.h"
#include "support/check_messages.h"

namespace topple::app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Each test builds a small scene under one canvas and compares the complaints of the check with
// the captions that should not fit.
class CaptionCheckTest : public ::testing::Test {
 protected:
  CaptionCheckTest() { canvas->addComponent<ui::Canvas>(); }

  // Without a parent the label goes straight under the canvas. The object is returned so that a
  // test can hand it to a shop or game manager field, which is how the check learns which texts
  // the code writes there.
  SceneObject* label(const std::string& name, const std::string& text, glm::vec2 size, int font,
                     SceneObject* parent = nullptr) {
    SceneObject* o = engine.createObject(name, parent ? parent : canvas);
    o->addComponent<ui::RectTransform>()->setSize(size);
    auto* t = o->addComponent<ui::Text>();
    t->setText(text);
    t->setFontSize(font);
    return o;
  }

  // Every call measures the whole scene afresh, so a test can resize a label and ask again.
  std::vector<std::string> faults() {
    return testing_support::messagesOf([&](const auto& fault) { checkCaptions(engine.roots(), font, fault); });
  }

  // Shared by all the tests, so the font file is loaded once and not for every fixture.
  static const ui::FontAtlas font;
  Engine engine;
  // Must stay declared after engine: members are initialised in order of declaration, and this one
  // is created by the engine.
  SceneObject* canvas = engine.createObject("Canvas");
};

const ui::FontAtlas CaptionCheckTest::font(TOPPLE_SOURCE_DIR "/assets/" + std::string(ui::gameFontFile));

// Two of the four labels are at fault: one has a line too long for 200, the other has three lines
// of size 40 in a height of 80.
TEST_F(CaptionCheckTest, ALabelsOwnTextMustFitItsElementInWidthAndHeight) {
  label("Fits", "GO", {200, 80}, 40);
  label("TooWide", "KEEP GOING", {200, 80}, 40);
  label("TooTall", "ONE\nTWO\nTHREE", {200, 80}, 40);
  // A scaled parent scales the element and the font alike.
  SceneObject* half = engine.createObject("Half", canvas);
  half->setLocalScale({0.5f, 0.5f, 1.0f});
  label("Scaled", "GO", {200, 80}, 40, half);
  const auto found = faults();
  // Stops the test here on a wrong count, since the lines below index both entries.
  ASSERT_EQ(found.size(), 2u) << ::testing::PrintToString(found);
  EXPECT_THAT(found[0], HasSubstr("the label \"Canvas/TooWide\" showing \"KEEP GOING\" takes "));
  EXPECT_THAT(found[0], HasSubstr("more than its element's 200 x 80"));
  EXPECT_THAT(found[1], HasSubstr("\"Canvas/TooTall\" showing \"ONE\nTWO\nTHREE\""));
}

// The scene's text of a boost caption fits; the shop's maximum caption would not.
TEST_F(CaptionCheckTest, TheShopsBoostCaptionsAreMeasuredInEachFormTheShopWrites) {
  SceneObject* shopObject = engine.createObject("Shop", canvas);
  auto* shop = shopObject->addComponent<MainMenu>();
  // At 160 wide this holds the scene's "10 5X" but not "Max Speed!". The other two labels have 300
  // and stay silent, so exactly one fault is expected.
  shop->speed_button_text = label("Speed", "10 5X", {160, 80}, 30);
  shop->speed_range_button_text = label("SpeedRange", "10 5X", {300, 80}, 30);
  shop->scale_button_text = label("Scale", "10 5X", {300, 80}, 30);
  EXPECT_THAT(faults(), ElementsAre(HasSubstr("\"Canvas/Speed\" showing \"Max Speed!\"")));
  // Widening the one label at fault must clear the list, which shows that the other forms of all
  // three captions fit in 300.
  shop->speed_button_text.get()->getComponent<ui::RectTransform>()->setSize({300, 80});
  EXPECT_THAT(faults(), IsEmpty());
  // Just wide enough for the start-up form: every digit is as wide as any other.
  const float startUp = font.lineWidth("10 5X", 30.0f);
  // One unit of slack keeps "10 5X" itself from being reported. The later forms carry an extra " -
  // " and so overflow, and the two maximum captions, with and without the exclamation mark, are
  // measured as separate texts.
  shop->scale_button_text.get()->getComponent<ui::RectTransform>()->setSize({startUp + 1.0f, 80.0f});
  EXPECT_THAT(
      faults(),
      ElementsAre(HasSubstr("\"Canvas/Scale\" showing \"20 - 4X\""), HasSubstr("\"Canvas/Scale\" showing \"30 - 3X\""),
                  HasSubstr("\"Canvas/Scale\" showing \"40 - 2X\""), HasSubstr("\"Canvas/Scale\" showing \"50 - 1X\""),
                  HasSubstr("\"Canvas/Scale\" showing \"Max Size!\""),
                  HasSubstr("\"Canvas/Scale\" showing \"Max Size\"")));
}

TEST_F(CaptionCheckTest, TheTotalsMustHoldTheLargestSavedTotalAndTheLevelLabelsTheLastLevel) {
  SceneObject* levels = engine.createObject("Levels");
  levels->setTag("levels");
  // Twelve children named 0 to 11 stand for the levels shown as LEVEL 1 to LEVEL 12, so the last
  // caption measured follows from the number of children.
  for (int i = 0; i < 12; ++i) engine.createObject(std::to_string(i), levels);
  auto* gm = engine.createObject("GameManager")->addComponent<GameManager>();
  // The scene's "0" fits easily; the fault comes from 2147483647, the largest 32-bit signed
  // integer, whose ten digits need more than 150.
  gm->coin_text = label("Coins", "0", {150, 60}, 30);
  // Wide enough for any one-digit level, as all digits are equally wide. LEVEL 10, 11 and 12 have
  // one digit more and are the only ones reported.
  gm->level_text = label("Level", "LEVEL 1", {font.lineWidth("LEVEL 9", 30.0f) + 1.0f, 60}, 30);
  EXPECT_THAT(faults(), ElementsAre(HasSubstr("\"Canvas/Coins\" showing \"2147483647\""),
                                    HasSubstr("\"Canvas/Level\" showing \"LEVEL 10\""),
                                    HasSubstr("\"Canvas/Level\" showing \"LEVEL 11\""),
                                    HasSubstr("\"Canvas/Level\" showing \"LEVEL 12\"")));
}

// The shop gives an owned skin's caption its own size and font, whatever the scene gave the
// lock's label; a list squeezed across shows where that caption no longer fits.
TEST_F(CaptionCheckTest, AnOwnedSkinsCaptionIsMeasuredAtTheSizeTheShopGivesIt) {
  SceneObject* menu = engine.createObject("SkinsMenu", canvas);
  // Only the width is squeezed, so captions run out of room across while their height is
  // unchanged.
  menu->setLocalScale({0.3f, 1.0f, 1.0f});
  // The innermost call runs first, which nests the objects as 0, Scroll, View, List, the path seen
  // in the expected messages.
  SceneObject* list = engine.createObject(
      "List", engine.createObject("View", engine.createObject("Scroll", engine.createObject("0", menu))));
  SceneObject* button = engine.createObject("2", engine.createObject("Entry2", list));
  // Created after the button but moved to index 0, so the preview comes before it among the
  // children of Entry2.
  engine.createObject("Preview", button->parent())->setSiblingIndex(0);
  // The label has no text of its own, so both faults come from captions the shop would write. Its
  // 10 x 10 size and font size 10 differ from the 60 x 80 and 30 reported, which proves that the
  // scene's values were not the ones measured.
  label("Price", "", {10, 10}, 10, button);
  engine.createObject("Coin", button);
  auto* gm = engine.createObject("GameManager")->addComponent<GameManager>();
  gm->skinsmenu = menu;
  EXPECT_THAT(faults(),
              ElementsAre(HasSubstr("\"Canvas/SkinsMenu/0/Scroll/View/List/Entry2/2/Price\" showing \"Select\""),
                          HasSubstr("\"Canvas/SkinsMenu/0/Scroll/View/List/Entry2/2/Price\" showing \"Selected\"")));
  EXPECT_THAT(faults()[0], HasSubstr("at font size 30, more than its element's 60 x 80"));
}

}  // namespace
}  // namespace topple::app
