// Save files damaged by hand or by an older build: every value the shop and the shooter read
// from them is taken as the nearest value the game can play with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/save_load_cache.h"
#include "core/scene_contract.h"
#include "flow/before_start_level_screen_controller.h"
#include "platform/engine/engine.h"
#include "platform/save/kvs_file.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "shooting/fire.h"
#include "shop/main_menu.h"
#include "support/game_scene.h"

namespace topple::testing_support {
namespace {

// One entry as `topple save set FILE KEY TYPE VALUE` writes it.
struct Damage {
  const char* file;
  const char* key;
  const char* type;
  const char* value;
};

std::string textOf(const SceneObject* o) {
  const auto* label = o ? o->getComponent<ui::Text>() : nullptr;
  return label ? label->text() : "<no label>";
}

class DamagedSaveTest : public GameSceneTest {
 protected:
  // Writes the damage over the files of a first run, then opens the scene and runs its start-up.
  void startWith(const std::vector<Damage>& damage) {
    {
      Engine firstRun(EngineSettings{folder.path(), 1});
      firstRun.createObject("SaveStore")->addComponent<SaveLoadCache>();
    }
    for (const Damage& d : damage) {
      auto file = save::KvsFile::open(folder / (std::string(d.file) + ".kvs"));
      file->saveValue(d.key, save::parseValue(d.type, d.value));
      file->sync();
    }
    open({.shop = true});
    frames(1);
  }
  MainMenu& shop() { return *scene().shop; }
  static std::int32_t mainInt(const char* key) { return SaveLoadCache::Load(SaveLoadCache::main, key); }
};

struct BoostCase {
  const char* level;
  std::int32_t diamonds;
  const char* startUpCaption;
  std::int32_t diamondsAfterClick;
  const char* captionAfterClick;
  float levelAfterClick;
};

class DamagedBoostLevelTest : public DamagedSaveTest, public ::testing::WithParamInterface<BoostCase> {};

// A level below 0 is read as 0, above 5 as 5, between two levels as the one below.
TEST_P(DamagedBoostLevelTest, IsReadAsTheNearestLevelOfZeroToFive) {
  const BoostCase& c = GetParam();
  const std::string record = std::string("[5, ") + c.level + "]";
  const std::string diamonds = std::to_string(c.diamonds);
  startWith({{"prismboost", "speed", "float[]", record.c_str()}, {"main", "diamond", "int", diamonds.c_str()}});
  EXPECT_EQ(textOf(shop().speed_button_text.get()), c.startUpCaption);

  shop().click_boost_speed();
  EXPECT_EQ(mainInt("diamond"), c.diamondsAfterClick);
  EXPECT_EQ(manager().main_diamond, c.diamondsAfterClick);
  EXPECT_EQ(textOf(manager().root_diamond_text.get()), std::to_string(c.diamondsAfterClick));
  EXPECT_EQ(textOf(shop().root_diamond_text.get()), std::to_string(c.diamondsAfterClick));
  EXPECT_EQ(textOf(shop().speed_button_text.get()), c.captionAfterClick);
  EXPECT_EQ(SaveLoadCache::Load_double(SaveLoadCache::cubeboost, "speed")->back(), c.levelAfterClick);
}

INSTANTIATE_TEST_SUITE_P(Levels, DamagedBoostLevelTest,
                         ::testing::Values(BoostCase{"-3", 40, "10 5X", 30, "20 - 4X", 1.0f},
                                           BoostCase{"-300000000", 40, "10 5X", 30, "20 - 4X", 1.0f},
                                           BoostCase{"2.5", 40, "30 3X", 10, "40 - 2X", 3.0f},
                                           BoostCase{"9", 100, "Max Speed", 100, "Max Speed", 0.0f}));

class DamagedKindTest : public DamagedSaveTest, public ::testing::WithParamInterface<const char*> {};

// A kind outside 0 to 2 is the prism's; the kind button then moves on from there.
TEST_P(DamagedKindTest, IsReadAsThePrism) {
  startWith({{"main", "current_object", "int", GetParam()}});
  EXPECT_EQ(scene().screen->character, 0);
  EXPECT_EQ(scene().gun->FIRE_POINT.get()->name().rfind("PrismSign", 0), 0u) << scene().gun->FIRE_POINT.get()->name();
  EXPECT_EQ(scene().skinButton(0, "1")->tag(), contract::tag::skinSelected) << "the prism's saved skin is marked";

  scene().screen->character_button.get()->click();
  EXPECT_EQ(mainInt("current_object"), 1);
  EXPECT_EQ(scene().screen->character, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedKindTest, ::testing::Values("2147483647", "3", "-1", "-2147483648"));

class DamagedSkinRecordTest : public DamagedSaveTest, public ::testing::WithParamInterface<Damage> {};

// Only [-1, -1] or [required, watched] of two counts says anything about a video skin; any other
// record leaves it locked as the scene shows it.
TEST_P(DamagedSkinRecordTest, LeavesTheVideoSkinLocked) {
  startWith({GetParam()});
  SceneObject* button = scene().skinButton(0, "3");
  EXPECT_EQ(button->tag(), contract::tag::skinNotAvailable);
  EXPECT_EQ(button->childCount(), contract::videoLockChildren);
  EXPECT_EQ(textOf(button->child(contract::videoRequiredChild)), "3");
  EXPECT_EQ(textOf(button->child(contract::videoWatchedChild)), "0");
}

INSTANTIATE_TEST_SUITE_P(Records, DamagedSkinRecordTest,
                         ::testing::Values(Damage{"prismskins", "3", "int", "5"},
                                           Damage{"prismskins", "3", "float[]", "[3, 1]"},
                                           Damage{"prismskins", "3", "int[]", "[]"},
                                           Damage{"prismskins", "3", "int[]", "[3]"},
                                           Damage{"prismskins", "3", "int[]", "[3, 1, 0]"},
                                           Damage{"prismskins", "3", "int[]", "[-5, -10]"}));

TEST_F(DamagedSaveTest, AnEmptyScaleIsTheUnscaledShooter) {
  startWith({{"prismboost", "scale", "float[]", "[]"}, {"main", "diamond", "int", "10"}});
  EXPECT_EQ(scene().gun->FIRE_POINT.get()->localScale(), glm::vec3(1.0f));
  EXPECT_EQ(scene().gun->FIRE.get()->localScale(), glm::vec3(1.0f));

  shop().click_boost_scale();
  EXPECT_NEAR(SaveLoadCache::firstElement(SaveLoadCache::cubeboost, "scale"), 1.02f, 1e-6f);
  EXPECT_NEAR(scene().gun->FIRE_POINT.get()->localScale().x, 1.02f, 1e-6f);
}

// The game writes every size to the three boost files alike; files that disagree (edited, or an
// older build's) still give every kind one size: the prism file's, the one the shooter reads.
TEST_F(DamagedSaveTest, ASizeUpgradeGivesEveryKindThePrismFilesSizeWhenTheFilesDisagree) {
  startWith({{"prismboost", "scale", "float[]", "[1.1, 0]"},
             {"circleboost", "scale", "float[]", "[1.3, 0]"},
             {"cubeboost", "scale", "float[]", "[0.9, 0]"},
             {"main", "diamond", "int", "10"}});
  shop().click_boost_scale();
  for (const SaveLoadCache::File* file :
       {&SaveLoadCache::prismboost, &SaveLoadCache::circleboost, &SaveLoadCache::cubeboost}) {
    EXPECT_NEAR(SaveLoadCache::firstElement(*file, "scale"), 1.12f, 1e-6f);
    EXPECT_EQ(SaveLoadCache::boostLevel(*file, "scale"), 1);
  }
  EXPECT_NEAR(scene().gun->FIRE_POINT.get()->localScale().x, 1.12f, 1e-6f);
}

}  // namespace
}  // namespace topple::testing_support
