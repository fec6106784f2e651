/*
 * Runs the shop in a test scene with its own save folder and checks that buttons, labels, worn
 * materials, money and saved values agree after purchases and selections. Money or skins go into
 * the save folder first, then start opens the scene, and after that a test replays a skin click or
 * calls a boost purchase directly. A skin click hands its state to the shop through the shop's
 * fields, and a video reward applies to what the preceding click left there.
 */
#include "shop/main_menu.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "core/game_manager.h"
#include "core/save_load_cache.h"
#include "core/scene_contract.h"
#include "flow/before_start_level_screen_controller.h"
#include "platform/ads/ad_client.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/save/kvs_file.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "shooting/fire.h"
#include "support/game_scene.h"

namespace topple::testing_support {
namespace {

namespace tag = contract::tag;
using Pair = std::vector<std::int32_t>;

// A null object or one without a text component gives a marker string, so a missing caption fails
// a comparison instead of crashing the test.
std::string textOf(const SceneObject* o) {
  const auto* label = o ? o->getComponent<ui::Text>() : nullptr;
  return label ? label->text() : "<no label>";
}

class ShopTest : public GameSceneTest {
 protected:
  // Opens the scene and runs its start-up, with the skin files as an earlier session left them.
  void start(const std::vector<std::pair<std::string, Pair>>& prismSkins = {}) {
    if (!prismSkins.empty()) {
      auto file = save::KvsFile::open(folder / "prismskins.kvs");
      for (const auto& [key, value] : prismSkins) {
        // The selected id is a single integer while a skin's state is an array: {"last_selected",
        // {1}} is stored as 1, {"3", {3, 1}} as a pair.
        if (key == "last_selected") file->saveInt(key, value.at(0));
        else file->saveIntArray(key, value);
      }
      file->sync();
    }
    // Saves must be written by now. open runs only the creation and enable moments; the frame
    // after it brings the start-up that sets captions and tags.
    open({.shop = true});
    frames(1);
  }
  MainMenu& shop() { return *scene().shop; }
  SceneObject* button(int kind, const char* skin) { return scene().skinButton(kind, skin); }

  // What a click on skin button `skin` of list `kind` hands the shop, then the click's replay.
  void click(int kind, const char* skin) {
    SceneObject* b = button(kind, skin);
    // A failure here returns from this helper only; the calling test carries on.
    ASSERT_NE(b, nullptr);
    shop().skinButton = b;
    shop().object_name = std::to_string(kind);
    const std::vector<Material>& list = kind == 0   ? shop().material_prism
                                        : kind == 1 ? shop().material_circle
                                                    : shop().material_cube;
    // The part of the name before the first underscore is the skin id, so "2_1_1" belongs to skin
    // "2". The first match is taken, and without one temp_material keeps its former value.
    for (const Material& m : list)
      if (m.name.substr(0, m.name.find('_')) == skin) {
        shop().temp_material = m;
        break;
      }
    // The one method serves the three lists, taking the kind from object_name, so the fields above
    // must be set before the call.
    shop().SelectPrismTexture(false);
    frames(1);
  }
  // The advertising client reports a watched video while the shop's page is showing it.
  void rewardVideo() {
    // The event names no skin, so the reward goes to the one the last click chose; tests call
    // click before each reward.
    manager().ad_page = "skin";
    manager().onRewardedVideoEvent(std::string(ads::AdClient::rewardedEvent), "");
    frames(1);
  }

  static std::int32_t mainInt(const char* key) { return SaveLoadCache::Load(SaveLoadCache::main, key); }
  // Every save file's entries as on disk.
  std::vector<std::vector<save::Entry>> savedFiles() const {
    // This reads the files and not the cache, so callers run SaveLoadCache::syncAll first. The
    // fixed order of names lets two snapshots be compared with ==.
    std::vector<std::vector<save::Entry>> all;
    for (const char* name :
         {"main", "prismskins", "circleskins", "cubeskins", "prismboost", "circleboost", "cubeboost"})
      all.push_back(save::KvsFile::read(folder / (std::string(name) + ".kvs")));
    return all;
  }
  const Material* faceMaterial(const Ref<render::MeshFilter>& filter, int face) {
    return filter.get()->mesh()->faces.at(face).material.get();
  }
};

// With nothing saved beforehand, skin 1 of each kind is owned but only the prism one is selected,
// so the other two are merely on offer.
TEST_F(ShopTest, ANewGameShowsPrismSkinOneSelectedAndTheOtherKindsSkinOneSelectable) {
  start();
  EXPECT_EQ(button(0, "1")->tag(), tag::skinSelected);
  EXPECT_EQ(textOf(button(0, "1")->child(0)), "Selected");
  for (int kind : {1, 2}) {
    EXPECT_EQ(button(kind, "1")->tag(), tag::skinAvailable);
    EXPECT_EQ(textOf(button(kind, "1")->child(0)), "Select");
  }
  EXPECT_EQ(button(0, "1")->childCount(), 1) << "the coin lock is gone";
  EXPECT_EQ(button(0, "2")->tag(), tag::skinNotAvailable);
  ASSERT_NE(faceMaterial(shop().ShooterPrismSign, 0), nullptr);
  EXPECT_EQ(faceMaterial(shop().ShooterPrismSign, 0)->name, "1_1_1") << "the saved choice is worn";
}

TEST_F(ShopTest, CoinsExactlyThePriceBuyTheSkinAndLeaveNone) {
  saveBeforeStart(folder, {{"coin", 100}});
  start();
  // The player buys from the prism list on the open skins screen.
  scene().skins->setActive(true);
  // The old choice's button is cleared only in an active panel; KindSwitchTest covers the hidden
  // one.
  scene().skinsMenu->find("0")->setActive(true);
  click(0, "2");
  EXPECT_EQ(mainInt("coin"), 0);
  EXPECT_EQ(manager().main_coin, 0);
  EXPECT_EQ(textOf(shop().go_coin_text.get()), "0");
  SceneObject* bought = button(0, "2");
  EXPECT_EQ(bought->tag(), tag::skinSelected);
  EXPECT_EQ(bought->childCount(), 1);
  EXPECT_EQ(textOf(bought->child(0)), "Selected");
  EXPECT_EQ(button(0, "1")->tag(), tag::skinAvailable) << "the old choice is cleared";
  // {-1, -1} marks an owned skin; a video skin still locked holds {required, watched}, such as {3,
  // 1}.
  EXPECT_EQ(SaveLoadCache::load_array(SaveLoadCache::prismskins, "2"), Pair({-1, -1}));
  EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::prismskins, "last_selected"), 2);
  EXPECT_EQ(mainInt("current_skin"), 2);
  EXPECT_EQ(faceMaterial(shop().ShooterPrismSign, 0)->name, "2_1_1");
  EXPECT_EQ(faceMaterial(shop().ShooterPrismBullet, 0)->name, "2_1_1");
  EXPECT_EQ(scene().gun->FIRE_POINT.get()->getComponent<render::MeshFilter>()->mesh()->faces[0].material->name, "2_1_1")
      << "the rebuilt shooter wears it";
}

// The pre-level screen's totals and the in-play counters show what the purchases left.
TEST_F(ShopTest, EveryTotalLabelFollowsASkinOrBoostPurchaseAtOnce) {
  // Skin 2 takes 100 of the 130 coins. Scale and speed keep separate levels, so each first level
  // costs 10 and the 25 diamonds end at 5.
  saveBeforeStart(folder, {{"coin", 130}, {"diamond", 25}});
  start();
  click(0, "2");
  for (const Ref<SceneObject>* label : {&manager().root_coin_text, &manager().coin_text, &shop().go_coin_text})
    EXPECT_EQ(textOf(label->get()), "30") << label->get()->name();
  // No frame runs between these purchases and the checks, so the purchase itself has to write the
  // labels.
  shop().click_boost_scale();
  shop().click_boost_speed();
  for (const Ref<SceneObject>* label :
       {&manager().root_diamond_text, &manager().diamond_text, &shop().root_diamond_text})
    EXPECT_EQ(textOf(label->get()), "5") << label->get()->name();
}

TEST_F(ShopTest, APurchaseWithTooFewCoinsChangesNoFile) {
  saveBeforeStart(folder, {{"coin", 99}});
  start();
  // Syncing first puts the start-up's own writes into the snapshot; otherwise they could pass for
  // a change made by the refused purchase.
  SaveLoadCache::syncAll();
  const auto before = savedFiles();
  click(0, "2");
  SaveLoadCache::syncAll();
  EXPECT_EQ(savedFiles(), before);
  EXPECT_EQ(button(0, "2")->tag(), tag::skinNotAvailable);
  EXPECT_EQ(manager().main_coin, 99);
}

TEST_F(ShopTest, AThreeVideoSkinCountsOneThenTwoAndUnlocksOnTheThird) {
  start();
  SceneObject* locked = button(1, "3");
  // video_count is 0 at the first click and 1 at the second, while the saved pair goes from {3, 1}
  // to {3, 2}. The third reward saves {-1, -1}, not {3, 3}.
  for (int watched : {1, 2}) {
    click(1, "3");
    EXPECT_EQ(shop().video_max, 3);
    EXPECT_EQ(shop().video_count, watched - 1) << "read from the watched label";
    rewardVideo();
    EXPECT_EQ(textOf(locked->child(contract::videoWatchedChild)), std::to_string(watched));
    EXPECT_EQ(locked->tag(), tag::skinNotAvailable);
    EXPECT_EQ(SaveLoadCache::load_array(SaveLoadCache::circleskins, "3"), Pair({3, watched}));
  }
  click(1, "3");
  rewardVideo();
  EXPECT_EQ(locked->tag(), tag::skinSelected);
  EXPECT_EQ(locked->childCount(), 1) << "only the caption is left";
  EXPECT_EQ(SaveLoadCache::load_array(SaveLoadCache::circleskins, "3"), Pair({-1, -1}));
  EXPECT_EQ(mainInt("current_object"), 1);
  EXPECT_EQ(faceMaterial(shop().ShooterCircleSign, 40)->name, "3_1_1");
}

// Skin "1" of the cube list is selected while the prism list's selected "1" is shown or hidden.
class KindSwitchTest : public ShopTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KindSwitchTest, SelectingInAnotherKindsListMakesItCurrentAndClearsTheOldChoiceOnlyWhereActive) {
  const bool prismPanelActive = GetParam();
  start();
  scene().skins->setActive(true);
  scene().skinsMenu->find("0")->setActive(prismPanelActive);
  // Cube skin 1 is already owned, so this click only selects and needs neither coins nor videos.
  click(2, "1");
  EXPECT_EQ(mainInt("current_object"), 2);
  EXPECT_EQ(scene().screen->character, 2);
  EXPECT_EQ(scene().gun->FIRE_POINT.get()->name(), "CubeSign(Clone)");
  EXPECT_EQ(button(2, "1")->tag(), tag::skinSelected);
  // With its panel hidden, the prism button keeps its selected tag and caption although
  // current_object already says 2.
  EXPECT_EQ(button(0, "1")->tag(), prismPanelActive ? tag::skinAvailable : tag::skinSelected);
  EXPECT_EQ(textOf(button(0, "1")->child(0)), prismPanelActive ? "Select" : "Selected");
}

INSTANTIATE_TEST_SUITE_P(PrismPanel, KindSwitchTest, ::testing::Values(true, false));

TEST_F(ShopTest, AMaterialNamedWithScaleFitsBothFacesOfItsKindAndLeavesTheOthers) {
  start();
  const Material skin{"4_2_3", "", glm::vec4(1.0f)};
  // Member pointers let one loop serve the three kinds. The face numbers are the faces the skin
  // covers on the sign and bullet meshes; only for the circle do they differ, 40 and 20.
  struct Case {
    const char* kind;
    Ref<render::MeshFilter> MainMenu::*sign;
    Ref<render::MeshFilter> MainMenu::*bullet;
    int signFace, bulletFace;
  };
  for (const Case& c : {Case{"0", &MainMenu::ShooterPrismSign, &MainMenu::ShooterPrismBullet, 0, 0},
                        Case{"1", &MainMenu::ShooterCircleSign, &MainMenu::ShooterCircleBullet, 40, 20},
                        Case{"2", &MainMenu::ShooterCubeSign, &MainMenu::ShooterCubeBullet, 2, 2}}) {
    SCOPED_TRACE(c.kind);
    shop().gm_skins(skin, 2.0f, 3.0f, c.kind);
    for (auto [filter, index] : {std::pair{shop().*c.sign, c.signFace}, std::pair{shop().*c.bullet, c.bulletFace}}) {
      const std::vector<MeshFace>& faces = filter.get()->mesh()->faces;
      EXPECT_EQ(faces.at(index).material->name, "4_2_3");
      EXPECT_EQ(faces.at(index).uvFill, UvFill::Fit);
      EXPECT_EQ(faces.at(index).uvScale, glm::vec2(2.0f, 3.0f));
      EXPECT_FALSE(faces.at(index).manualUv);
      // One uncovered face per mesh is sampled: face 1 when the skin sits on face 0, otherwise
      // face 0. It may have no material, hence the null test before its name is read.
      const int other = index == 0 ? 1 : 0;
      EXPECT_TRUE(faces.at(other).material == nullptr || faces.at(other).material->name != "4_2_3");
    }
  }
  EXPECT_GE(shop().ShooterCircleSign.get()->mesh()->faces.size(), 41u);
  EXPECT_GE(shop().ShooterCircleBullet.get()->mesh()->faces.size(), 21u);
}

TEST_F(ShopTest, SpeedCaptionsThroughAllFiveLevelsAndMaxSpeedAtTheNextStartUp) {
  // The five levels cost 10 + 20 + 30 + 40 + 50 = 150, so the last one empties the balance.
  saveBeforeStart(folder, {{"diamond", 150}});
  start();
  EXPECT_EQ(textOf(scene().boostButton(0)->child(0)), "10 5X");
  // A caption gives the next price and the levels left to buy: 20 and 4 after the first purchase.
  // The captions seen after a start-up lack the dash and the exclamation mark.
  for (const char* caption : {"20 - 4X", "30 - 3X", "40 - 2X", "50 - 1X", "Max Speed!"}) {
    shop().click_boost_speed();
    EXPECT_EQ(textOf(shop().speed_button_text.get()), caption);
  }
  EXPECT_EQ(mainInt("diamond"), 0);
  EXPECT_EQ(manager().main_diamond, 0);
  EXPECT_EQ(textOf(shop().root_diamond_text.get()), "0");
  shop().click_boost_speed();
  // A boost's saved list ends with its level, read by back(), while its first element is the value
  // in force.
  EXPECT_EQ(SaveLoadCache::Load_double(SaveLoadCache::cubeboost, "speed")->back(), 5.0f) << "never past 5";
  EXPECT_NEAR(SaveLoadCache::firstElement(SaveLoadCache::circleboost, "speed"), 4.5f, 1e-5f);
  EXPECT_NEAR(scene().gun->speed, 5.5f, 1e-5f) << "the next shot uses the new speed";

  // A new scene of the same saves, as the next start of the game builds it.
  engine.loadScene(0);
  frames(2);
  SceneObject* buy = scene().boostButton(0);
  EXPECT_EQ(textOf(buy->child(0)), "Max Speed");
  EXPECT_EQ(buy->childCount(), 1) << "the buy button's child 1 is gone";
  EXPECT_EQ(textOf(scene().boostButton(2)->child(0)), "10 5X") << "scale keeps its own level";
}

// Diamonds that paid for one level of a boost and fall short of the next, or just cover it: a
// level costs ten diamonds times the level it reaches.
struct NextLevelCase {
  // Balance before the first level, which takes 10: 29 leaves 19 and 20 leaves 10, both short of
  // the next 20, while 30 leaves exactly 20.
  std::int32_t diamonds;
  bool secondBought;
};
struct BoostButton {
  void (MainMenu::*buy)();
  const char* key;
};
// GoogleTest finds these overloads by argument-dependent lookup, so they must stay in the
// namespace of their types; without them a failure would print raw bytes.
void PrintTo(const NextLevelCase& c, std::ostream* os) { *os << c.diamonds << " diamonds"; }
void PrintTo(const BoostButton& b, std::ostream* os) { *os << b.key; }

class BoostNextLevelTest : public ShopTest,
                           public ::testing::WithParamInterface<std::tuple<NextLevelCase, BoostButton>> {};

TEST_P(BoostNextLevelTest, TheSecondLevelIsBoughtOnlyWhenTheDiamondsCoverItsTwenty) {
  const auto [c, boost] = GetParam();
  saveBeforeStart(folder, {{"diamond", c.diamonds}});
  start();
  (shop().*boost.buy)();
  ASSERT_EQ(mainInt("diamond"), c.diamonds - 10);
  // Taken after the first purchase, so the snapshot already holds level 1 and a refused second
  // purchase must leave the files equal to it.
  SaveLoadCache::syncAll();
  const auto afterFirst = savedFiles();
  (shop().*boost.buy)();
  SaveLoadCache::syncAll();
  if (c.secondBought) {
    EXPECT_EQ(mainInt("diamond"), c.diamonds - 30);
    EXPECT_EQ(SaveLoadCache::boostLevel(SaveLoadCache::cubeboost, boost.key), 2);
  } else {
    EXPECT_EQ(savedFiles(), afterFirst) << "a level the diamonds do not cover changes no file";
    EXPECT_EQ(manager().main_diamond, c.diamonds - 10);
    EXPECT_EQ(textOf(shop().root_diamond_text.get()), std::to_string(c.diamonds - 10));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Diamonds, BoostNextLevelTest,
    ::testing::Combine(::testing::Values(NextLevelCase{29, false}, NextLevelCase{20, false}, NextLevelCase{30, true}),
                       ::testing::Values(BoostButton{&MainMenu::click_boost_speed, "speed"},
                                         BoostButton{&MainMenu::click_boost_speed_range, "speed_range"},
                                         BoostButton{&MainMenu::click_boost_scale, "scale"})),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in these names and needs them
      // distinct; key and diamonds together give, for example, speed_range_from_29.
      return std::string(std::get<1>(info.param).key) + "_from_" + std::to_string(std::get<0>(info.param).diamonds);
    });

TEST_F(ShopTest, FiveSpeedRangePurchasesLowerEachKindsInterval) {
  saveBeforeStart(folder, {{"diamond", 1000}});
  start();
  for (int i = 0; i < 5; ++i) shop().click_boost_speed_range();
  EXPECT_NEAR(SaveLoadCache::firstElement(SaveLoadCache::prismboost, "speed_range"), 0.05f, 1e-6f);
  EXPECT_NEAR(SaveLoadCache::firstElement(SaveLoadCache::circleboost, "speed_range"), 0.15f, 1e-6f);
  EXPECT_NEAR(SaveLoadCache::firstElement(SaveLoadCache::cubeboost, "speed_range"), 0.35f, 1e-6f);
  EXPECT_EQ(mainInt("diamond"), 1000 - 150);
}

TEST_F(ShopTest, SavedVideoProgressAndOwnedSkinsAreRestored) {
  // Skin 3 has one of its three videos watched; skin 4 is owned but not selected, so its button
  // must lose its lock and offer "Select".
  start({{"last_selected", {1}}, {"1", {-1, -1}}, {"3", {3, 1}}, {"4", {-1, -1}}});
  SceneObject* progress = button(0, "3");
  EXPECT_EQ(textOf(progress->child(contract::videoRequiredChild)), "3");
  EXPECT_EQ(textOf(progress->child(contract::videoWatchedChild)), "1");
  EXPECT_EQ(progress->tag(), tag::skinNotAvailable);
  SceneObject* owned = button(0, "4");
  EXPECT_EQ(owned->tag(), tag::skinAvailable);
  EXPECT_EQ(owned->childCount(), 1);
  EXPECT_EQ(textOf(owned->child(0)), "Select");
}

TEST_F(ShopTest, TheKindButtonCyclesTheKindsWhileTheShopIsEnabled) {
  start();
  ui::Button* kindButton = scene().screen->character_button.get();
  // The game begins at kind 0, so three clicks give 1, 2 and then 0 again.
  for (std::int32_t kind : {1, 2, 0}) {
    kindButton->click();
    EXPECT_EQ(mainInt("current_object"), kind);
    frames(1);
  }
  EXPECT_EQ(mainInt("current_skin"), 1) << "the kind button keeps the skin choice";
  shop().setEnabled(false);
  // The saved kind must stay 0; a shop still answering the button would have moved it to 1.
  kindButton->click();
  EXPECT_EQ(mainInt("current_object"), 0);
}

}  // namespace
}  // namespace topple::testing_support
