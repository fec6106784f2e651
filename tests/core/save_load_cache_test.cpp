/*
 * Checks when saved values reach the disk and what the store answers before that. The store keeps
 * its files in static members, so loads and saves go through that shared cache whichever engine is
 * open, and several tests reset the main file to mimic a process that ended. Creating a store
 * opens the files and fills in missing defaults in memory; a pause, a lost focus, a quit or the
 * store's destruction then writes them out. A scene load hands the writing to another thread, and
 * the last test pins down what may be read before that thread is done.
 */
#include "core/save_load_cache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/save/held_save_writer.h"
#include "platform/save/save_writer.h"
#include "support/temp_folder.h"

namespace topple {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using testing_support::TempFolder;

const char* const allFiles[] = {"prismskins.kvs", "cubeskins.kvs",   "circleskins.kvs", "main.kvs",
                                "prismboost.kvs", "circleboost.kvs", "cubeboost.kvs"};

// Two scenes, each with a store.
struct TwoScenes : ContentSource {
  // Both scenes are built alike and the index is ignored, so a value seen after a load comes from
  // the stores and not from the scene's content.
  int sceneCount() const override { return 2; }
  std::vector<SceneObject*> buildScene(Engine& engine, int) override {
    SceneObject* store = engine.createStaged("SaveStore");
    engine.stageComponent(store, std::make_unique<SaveLoadCache>(),
                          ComponentRegistry::instance().typeFor<SaveLoadCache>());
    return {store};
  }
  SceneObject* loadResource(Engine&, std::string_view) override { return nullptr; }
};

class SaveLoadCacheTest : public ::testing::Test {
 protected:
  // A game scene's store: created on an active object, so its creation moment runs at once.
  std::unique_ptr<Engine> openStore() {
    auto engine = std::make_unique<Engine>(EngineSettings{folder.path(), 1});
    engine->createObject("SaveStore")->addComponent<SaveLoadCache>();
    return engine;
  }

  // Opens the file apart from the store's own cache, so it shows what has been saved out and not
  // what the store holds in memory.
  std::shared_ptr<save::KvsFile> onDisk(const std::string& name) { return save::KvsFile::open(folder / name); }

  TempFolder folder;
};

TEST_F(SaveLoadCacheTest, FirstRunWritesEveryDefaultInSchemaOrderButSyncsNothing) {
  // Taken before the store exists: the reward dates default to the current time, so this is their
  // lower bound. The coin date may equal the diamond date or be earlier, because it is filled in
  // first.
  const auto before = save::localNow();
  auto engine = openStore();

  EXPECT_THAT(SaveLoadCache::alayini_getir(SaveLoadCache::main),
              ElementsAre("diamond", "coin", "current_level", "current_stage", "current_object", "current_skin",
                          "reward_date_coin", "reward_date_diamond"));
  EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::main, "current_skin"), 1);
  EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::main, "coin"), 0);
  const auto coinDate = SaveLoadCache::load_datetime(SaveLoadCache::main, "reward_date_coin");
  EXPECT_GE(coinDate, before);
  EXPECT_LE(coinDate, SaveLoadCache::load_datetime(SaveLoadCache::main, "reward_date_diamond"));

  for (const auto* skins : {&SaveLoadCache::prismskins, &SaveLoadCache::cubeskins, &SaveLoadCache::circleskins}) {
    EXPECT_THAT(SaveLoadCache::alayini_getir(*skins), ElementsAre("last_selected", "1"));
    EXPECT_EQ(SaveLoadCache::Load(*skins, "last_selected"), 1);
    EXPECT_THAT(*SaveLoadCache::load_array(*skins, "1"), ElementsAre(-1, -1));
  }
  // Each row gives the first element of speed and speed_range; the second element is 0 in all of
  // them, and scale is {1, 0} for the three shapes.
  struct Boost {
    const SaveLoadCache::File* file;
    float speed, speedRange;
  };
  for (const Boost& b : {Boost{&SaveLoadCache::prismboost, 5.0f, 0.3f}, Boost{&SaveLoadCache::circleboost, 4.0f, 0.4f},
                         Boost{&SaveLoadCache::cubeboost, 3.0f, 0.6f}}) {
    EXPECT_THAT(SaveLoadCache::alayini_getir(*b.file), ElementsAre("speed", "speed_range", "scale"));
    EXPECT_THAT(*SaveLoadCache::Load_double(*b.file, "speed"), ElementsAre(b.speed, 0.0f));
    EXPECT_THAT(*SaveLoadCache::Load_double(*b.file, "speed_range"), ElementsAre(b.speedRange, 0.0f));
    EXPECT_THAT(*SaveLoadCache::Load_double(*b.file, "scale"), ElementsAre(1.0f, 0.0f));
  }
  for (const char* name : allFiles) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
}

TEST_F(SaveLoadCacheTest, EachFileIsJudgedByItself) {
  auto main = save::KvsFile::open(folder / "main.kvs");
  main->saveInt("coin", 42);
  main->saveInt("current_level", 3);
  ASSERT_TRUE(main->sync());

  auto engine = openStore();
  EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::main, "coin"), 42);
  EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::cubeskins, "last_selected"), 1);
  EXPECT_THAT(*SaveLoadCache::Load_double(SaveLoadCache::circleboost, "speed"), ElementsAre(4.0f, 0.0f));
}

TEST_F(SaveLoadCacheTest, KeysAKnownFileLacksTakeTheirDefaultsAndTheRestIsKept) {
  auto boost = onDisk("cubeboost.kvs");
  boost->saveFloatArray("scale", {1.5f, 0.0f});
  ASSERT_TRUE(boost->sync());
  auto skins = onDisk("prismskins.kvs");
  skins->saveIntArray("3", {1, 2});
  skins->saveFloatArray("last_selected", {2.0f});  // another type: unusable as it is
  ASSERT_TRUE(skins->sync());
  auto main = onDisk("main.kvs");
  main->saveInt("coin", 1234);
  main->saveInt("current_level", 3);
  ASSERT_TRUE(main->sync());

  auto engine = openStore();
  EXPECT_THAT(*SaveLoadCache::Load_double(SaveLoadCache::cubeboost, "scale"), ElementsAre(1.5f, 0.0f));
  EXPECT_THAT(*SaveLoadCache::Load_double(SaveLoadCache::cubeboost, "speed"), ElementsAre(3.0f, 0.0f));
  EXPECT_THAT(*SaveLoadCache::Load_double(SaveLoadCache::cubeboost, "speed_range"), ElementsAre(0.6f, 0.0f));
  EXPECT_THAT(*SaveLoadCache::load_array(SaveLoadCache::prismskins, "3"), ElementsAre(1, 2));
  EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::prismskins, "last_selected"), 1);
  EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::main, "coin"), 1234);
  EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::main, "current_level"), 3);
  EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::main, "current_skin"), 1);
  EXPECT_THAT(onDisk("cubeboost.kvs")->keys(), ElementsAre("scale")) << "nothing written before the next sync";

  SaveLoadCache::syncAll();
  // Filled-in keys go behind the ones already there, so scale comes first here although a fresh
  // file lists speed, speed_range, scale.
  EXPECT_THAT(onDisk("cubeboost.kvs")->keys(), ElementsAre("scale", "speed", "speed_range"));
  EXPECT_EQ(onDisk("main.kvs")->loadInt("coin"), 1234);
}

TEST_F(SaveLoadCacheTest, MissingKeysReadAsZeroOrNoArray) {
  auto engine = openStore();
  // A missing int cannot be told from a stored 0, whereas a missing array comes back as an empty
  // optional.
  EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::main, "never_written"), 0);
  EXPECT_FALSE(SaveLoadCache::load_array(SaveLoadCache::prismskins, "7").has_value());
  EXPECT_FALSE(SaveLoadCache::Load_double(SaveLoadCache::prismboost, "never_written").has_value());
}

TEST_F(SaveLoadCacheTest, RewritingAKeyKeepsItsPlaceInTheListing) {
  auto engine = openStore();
  SaveLoadCache::Save_array(SaveLoadCache::prismskins, "4", {3, 1});
  // Written last but listed first: the key got its place from the defaults, ahead of 1, and a new
  // value does not move it.
  SaveLoadCache::Save(SaveLoadCache::prismskins, "last_selected", 4);
  EXPECT_THAT(SaveLoadCache::alayini_getir(SaveLoadCache::prismskins), ElementsAre("last_selected", "1", "4"));
}

// Each sync moment writes all seven files; the moments that do not sync write nothing.
TEST_F(SaveLoadCacheTest, SyncsOnlyWhenTheAppMayStop) {
  struct Case {
    const char* moment;
    std::function<void(Engine&)> happen;
    bool syncs;
  };
  const Case cases[] = {
      {"pause", [](Engine& e) { e.appPause(true); }, true},
      {"resume", [](Engine& e) { e.appPause(false); }, false},
      {"focus lost", [](Engine& e) { e.appFocus(false); }, true},
      {"focus gained", [](Engine& e) { e.appFocus(true); }, false},
      {"quit", [](Engine& e) { e.quit(); }, true},
      {"store destroyed",
       [](Engine& e) {
         // Destruction waits for the end of a frame, so one has to run before the store is gone.
         e.destroy(e.roots().front());
         e.runFrame(1.0f / 60);
       },
       true},
  };
  for (const Case& c : cases) {
    for (const char* name : allFiles) std::filesystem::remove(folder / name);
    auto engine = openStore();
    SaveLoadCache::Save(SaveLoadCache::main, "coin", 7);
    c.happen(*engine);
    // A scene load hands its writes to the writer's thread; looking at the disk waits for them.
    save::SaveWriter::shared().waitForAll();
    // Looked at while the engine still lives, so its teardown at the end of the pass cannot be
    // taken for the moment's own write.
    for (const char* name : allFiles)
      EXPECT_EQ(std::filesystem::exists(folder / name), c.syncs) << c.moment << ": " << name;
    if (c.syncs) {
      EXPECT_EQ(onDisk("main.kvs")->loadInt("coin"), 7) << c.moment;
    }
    SaveLoadCache::main.reset();  // the next store must not find this one's cache
  }
}

// The browser page stores the save folder when told of a sync, so it must hear of each one, and
// only once every file is on disk.
TEST_F(SaveLoadCacheTest, TellsOfEachSyncOnceAllItsFilesAreWritten) {
  std::vector<bool> allOnDisk;
  SaveLoadCache::whenSynced([&] {
    bool all = onDisk("main.kvs")->loadInt("coin") == 7;
    for (const char* name : allFiles) all = all && std::filesystem::exists(folder / name);
    allOnDisk.push_back(all);
  });
  auto engine = openStore();
  SaveLoadCache::Save(SaveLoadCache::main, "coin", 7);
  EXPECT_TRUE(allOnDisk.empty()) << "opening the files and writing the defaults is no sync";
  engine->appPause(true);
  engine->appPause(false);
  engine->appFocus(false);
  EXPECT_THAT(allOnDisk, ElementsAre(true, true)) << "the pause and the focus loss, not the resume";
  // Besides being tested, this is needed: the callback is static and holds a reference to
  // allOnDisk, so leaving it set would let a later sync write into a dead vector.
  SaveLoadCache::whenSynced({});
  engine->quit();
  EXPECT_EQ(allOnDisk.size(), 2u) << "nothing is told once the callback is taken away";
  SaveLoadCache::main.reset();
}

TEST_F(SaveLoadCacheTest, AWriteWithoutASyncMomentIsLostAndTheNextStartReadsTheOldValue) {
  {
    // The block closes the first engine before the second opens. The reset inside it comes first,
    // because a store's destruction also syncs and could otherwise write the 9.
    auto engine = openStore();
    SaveLoadCache::Save(SaveLoadCache::main, "coin", 5);
    engine->quit();
    SaveLoadCache::Save(SaveLoadCache::main, "coin", 9);
    // The process dies here: its cache of the main file is gone without another sync moment.
    SaveLoadCache::main.reset();
  }
  auto engine = openStore();
  EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::main, "coin"), 5);
}

TEST_F(SaveLoadCacheTest, TheNextSceneStoreReadsWhatTheOldOneHeld) {
  Engine engine(EngineSettings{folder.path(), 1});
  engine.setContent(std::make_unique<TwoScenes>());
  engine.openScene(0);
  SaveLoadCache::Save(SaveLoadCache::main, "coin", 12);
  engine.loadScene(1);
  engine.runFrame(1.0f / 60);
  EXPECT_EQ(engine.activeSceneIndex(), 1);
  EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::main, "coin"), 12);
}

// A scene load waits for no write: the next store reads the files as handed over. The pause and
// the quit put them on disk before they return, whatever the writer's thread is doing.
TEST_F(SaveLoadCacheTest, PauseAndQuitPutWhatASceneLoadHandedOverOnDisk) {
  const std::pair<const char*, std::function<void(Engine&)>> moments[] = {
      {"pause", [](Engine& e) { e.appPause(true); }},
      {"quit", [](Engine& e) { e.quit(); }},
  };
  for (const auto& [moment, happen] : moments) {
    SCOPED_TRACE(moment);
    for (const char* name : allFiles) std::filesystem::remove(folder / name);
    Engine engine(EngineSettings{folder.path(), 1});
    engine.setContent(std::make_unique<TwoScenes>());
    engine.openScene(0);
    SaveLoadCache::Save(SaveLoadCache::main, "coin", 12);
    // With the writer held, the load's writes cannot finish, so the checks before the release see
    // the new store at work while the main file is not yet on disk.
    save::HeldSaveWriter held(folder.path());
    ASSERT_TRUE(held.held());
    engine.loadScene(1);
    engine.runFrame(1.0f / 60);
    ASSERT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "main.kvs")) << "the writes should wait behind the held one";
    EXPECT_EQ(SaveLoadCache::Load(SaveLoadCache::main, "coin"), 12);

    // Released from another thread because the pause or quit waits for the writes: a release
    // placed after it on this thread would not be reached.
    std::thread releaser([&held] { held.release(); });
    happen(engine);
    for (const char* name : allFiles) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    // Reads the raw bytes, since a file opened through KvsFile could answer from what was handed
    // over and prove nothing about the disk.
    std::ifstream in(folder / "main.kvs", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_THAT(save::KvsFile::readBytes(bytes, "main.kvs"), Contains(save::Entry{"coin", 12}));
    // The thread uses held by reference and must end before held does. Between its start and this
    // join there are only EXPECT checks, as an ASSERT would return early and destroy a joinable
    // thread, which terminates the process.
    releaser.join();
    SaveLoadCache::main.reset();
  }
}

}  // namespace
}  // namespace topple
