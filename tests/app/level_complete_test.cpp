// The level-complete banner on the real content, with the autoplayer finishing the levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/autoplayer.h"
#include "app/content_check.h"
#include "app/game_session.h"
#include "core/game_manager.h"
#include "core/save_load_cache.h"
#include "flow/level_changer.h"
#include "flow/level_complete_banner.h"
#include "platform/animation/animator.h"
#include "platform/engine/asset_library.h"
#include "platform/engine/scene_dump.h"
#include "platform/ui/text.h"
#include "support/temp_folder.h"

namespace topple {
namespace {

// Runs the real content with the autoplayer at the controls. The player and the session both use
// seed 3, so two instances start from the same conditions, and each has its own data folder, so no
// saved progress passes from one to the other.
struct AutoplayedGame {
  AutoplayedGame() {
    auto player = std::make_unique<app::Autoplayer>(3, report);
    // The reference is taken before the pointer is moved into the session. The move hands over
    // ownership but leaves the autoplayer at the same address, so the reference still holds
    // afterwards.
    app::Autoplayer& autoplayer = *player;
    session = std::make_unique<app::GameSession>(app::SessionOptions{
        .assetsDir = TOPPLE_SOURCE_DIR "/assets", .dataDir = data.path(), .seed = 3, .input = std::move(player)});
    // The engine exists only once the session is built, so the autoplayer gets it here, before the
    // first frame runs.
    autoplayer.watch(session->engine());
    session->runFrames(1);
  }

  Engine& engine() { return session->engine(); }
  GameManager& manager() { return *GameManager::singleton.get(); }
  // Looks only at the direct children of the object tagged Canvas, and throws if none of them
  // carries a LevelChanger.
  LevelChanger& changer() {
    for (SceneObject* o : engine().findWithTag("Canvas")->children())
      if (auto* found = o->getComponent<LevelChanger>()) return *found;
    throw std::runtime_error("no level changer");
  }
  // This is the first child of the object that holds the changer's banner component. Its active
  // flag is what the tests read as shown or hidden.
  SceneObject& banner() { return *changer().banner.get()->object().child(0); }
  std::string label(int child) { return banner().child(child)->getComponent<ui::Text>()->text(); }
  // The condition is tested before each frame, so one that already holds runs no frames. The last
  // call also counts a condition met by the final frame. The default limit is 7200 frames, two
  // minutes of play at 60 frames a second.
  bool runUntil(const std::function<bool()>& done, int limit = 60 * 120) {
    for (int i = 0; i < limit && !done(); ++i) session->runFrames(1);
    return done();
  }

  // The report and the data folder are declared before the session, so they exist while it is
  // built and are destroyed after it.
  std::ostringstream report;
  testing_support::TempFolder data;
  std::unique_ptr<app::GameSession> session;
};

// Two levels are needed to tell a level's pay from the running total. If the coins stood at 30
// after the first level and 70 after the second, the second banner must read "+40", not "+70".
TEST(LevelCompleteTest, AFinishedLevelShowsWhatItPaidDuringTheFadeAndIsGoneAtTheNextTapToStart) {
  AutoplayedGame game;
  int coinsBefore = 0;
  int diamondsBefore = 0;
  for (int finished = 1; finished <= 2; ++finished) {
    SCOPED_TRACE(finished);
    ASSERT_TRUE(game.runUntil([&] { return game.banner().activeSelf(); }));
    const animation::Animator* fade = game.changer().animator.get();
    EXPECT_TRUE(fade->enabled() && fade->isPlaying()) << "shown during the fade";
    const std::string coins = "+" + std::to_string(game.manager().main_coin - coinsBefore);
    const std::string diamonds = "+" + std::to_string(game.manager().main_diamond - diamondsBefore);
    EXPECT_EQ(game.label(1), coins);
    EXPECT_EQ(game.label(2), diamonds);
    // The saved total already equals the one in memory when the banner first shows, so the pay has
    // been written by then.
    EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::main, "coin"), game.manager().main_coin) << "what the goal saved";
    // The new totals become the baseline for the next round.
    coinsBefore = game.manager().main_coin;
    diamondsBefore = game.manager().main_diamond;

    ASSERT_TRUE(game.runUntil([&] { return !game.manager().GameEnded; })) << "the next tap-to-start";
    EXPECT_FALSE(game.banner().activeSelf());
    // The labels are compared with the strings captured when the banner appeared, and can still be
    // read while it is hidden. A repeated finish that rewrote them would show up here.
    EXPECT_EQ(game.label(1) + " " + game.label(2), coins + " " + diamonds)
        << "the goal repeats the finish while the body touches it: the first one tells";
  }
  // Without this check, two levels that paid nothing and showed "+0" would pass.
  EXPECT_GT(coinsBefore, 0) << "the levels paid something to show";
}

// What the scene holds after the autoplayer has played a while, with or without the banner, the
// banner's own objects and the level changer's reference to it left out.
nlohmann::json sceneAfterPlaying(bool withBanner) {
  // Both variants play with the same seeds for the same number of frames, which leaves the banner
  // as the only intended difference.
  AutoplayedGame game;
  if (!withBanner) {
    // The object is hidden first, because the reference cleared on the next line is the way to
    // reach it.
    game.changer().banner.get()->object().setActive(false);
    game.changer().banner = nullptr;
  }
  // Long enough for two levels, their fades and the starts between them, in every build.
  game.session->runFrames(60 * 40);
  // Guards against an empty comparison: if no level had finished, the banner would never have had
  // a chance to change anything.
  EXPECT_GE(SaveLoadCache::Load(SaveLoadCache::main, "current_level"), 2) << "levels were finished";
  const nlohmann::json dump = dumpScene(game.engine());
  // Starting from a copy keeps whatever the dump holds besides its objects, so that is compared
  // too.
  nlohmann::json rest = dump;
  rest["objects"] = nlohmann::json::array();
  // Each object is taken by value, because the erase below alters it and the dump is const.
  for (nlohmann::json o : dump["objects"]) {
    // The prefix drops the LevelComplete object together with everything under it.
    if (o["path"].get<std::string>().starts_with("Canvas/LevelComplete")) continue;
    for (auto& component : o["components"])
      if (component["type"] == "LevelChanger") component["fields"].erase("banner");
    rest["objects"].push_back(o);
  }
  return rest;
}

TEST(LevelCompleteTest, TheBannerChangesNoGameState) { EXPECT_EQ(sceneAfterPlaying(true), sceneAfterPlaying(false)); }

// Searches depth first, an object before its children, and returns the first match or null. The
// pointer leads into the caller's tree, so changes made through it reach the scene that is written
// back.
nlohmann::json* objectNamed(nlohmann::json& objects, const std::string& name) {
  for (nlohmann::json& o : objects) {
    if (o["name"] == name) return &o;
    if (o.contains("children"))
      if (nlohmann::json* found = objectNamed(o["children"], name)) return found;
  }
  return nullptr;
}

// The temporary input stream is closed at the end of the parse statement, so the same path can
// then be opened for writing.
void editScene(const std::filesystem::path& file, const std::function<void(nlohmann::json&)>& edit) {
  nlohmann::json scene = nlohmann::json::parse(std::ifstream(file));
  edit(scene["objects"]);
  std::ofstream(file) << scene.dump(2);
}

// Plants one fault in each of two scenes, on a copy of the assets so that the source content stays
// as it is.
TEST(LevelCompleteTest, TheContentCheckHoldsTheBannerToItsLayout) {
  testing_support::TempFolder folder;
  std::filesystem::copy(TOPPLE_SOURCE_DIR "/assets", folder.path(), std::filesystem::copy_options::recursive);
  editScene(folder / "scenes/stage0.json", [](nlohmann::json& objects) {
    // Child 0 of LevelComplete is Banner and its child 1 is Coins, the object the expected message
    // names.
    nlohmann::json& coins = (*objectNamed(objects, "LevelComplete"))["children"][0]["children"][1];
    nlohmann::json kept = nlohmann::json::array();
    for (const nlohmann::json& c : coins["components"])
      if (c["type"] != "Text") kept.push_back(c);
    coins["components"] = kept;
  });
  editScene(folder / "scenes/stage1.json", [](nlohmann::json& objects) {
    for (nlohmann::json& c : (*objectNamed(objects, "Fade"))["components"])
      if (c["type"] == "LevelChanger") c.erase("banner");
  });

  std::vector<std::string> said;
  for (const ContentFault& fault : app::checkContent(AssetLibrary(folder.path()))) said.push_back(fault.describe());
  // Both the file and the text must match, on exactly one line, so a fault reported for the wrong
  // scene or reported twice fails.
  auto saidOnce = [&said](const std::string& file, const std::string& what) {
    return std::count_if(said.begin(), said.end(), [&](const std::string& line) {
             return line.starts_with(file) && line.find(what) != std::string::npos;
           }) == 1;
  };
  EXPECT_TRUE(saidOnce("scenes/stage0.json", "LevelComplete/Banner/Coins\" needs a Text"))
      << ::testing::PrintToString(said);
  EXPECT_TRUE(saidOnce("scenes/stage1.json", "needs its level-complete banner")) << ::testing::PrintToString(said);
  // With both planted faults found once, a total of two means the rest of the copied content gave
  // no fault.
  EXPECT_EQ(said.size(), 2u) << ::testing::PrintToString(said);
}

}  // namespace
}  // namespace topple
