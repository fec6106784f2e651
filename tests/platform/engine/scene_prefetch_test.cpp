// Reading the next stage ahead on a worker thread: what it builds, its faults, and a prefetch that
// turns out to be for another scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <future>

#include "platform/engine/asset_library.h"
#include "platform/engine/content_error.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_dump.h"
#include "platform/engine/scene_prefetch.h"
#include "support/temp_folder.h"

namespace topple {
namespace {

using testing::HasSubstr;
using testing_support::TempFolder;

const std::filesystem::path realContent = TOPPLE_SOURCE_DIR "/assets";

// The open scene after opening these in turn, in an engine of its own (the game's singletons are
// static: one engine at a time).
nlohmann::json dumpAfterOpening(std::initializer_list<int> buildIndices) {
  Engine engine;
  engine.setContent(std::make_unique<AssetLibrary>(realContent));
  for (int index : buildIndices) engine.openScene(index);
  return dumpScene(engine);
}

// The stage that opens after the one before it, from the document read while that one was
// played, is the stage a direct open builds from its file.
TEST(ScenePrefetch, TheNextStageReadAheadIsTheStageOpenedFromItsFile) {
  const nlohmann::json readAhead = dumpAfterOpening({0, 1});
  const nlohmann::json direct = dumpAfterOpening({1});
  EXPECT_TRUE(readAhead == direct) << "the dumps differ";
}

// A content folder of two scenes: the first one sound, the second as given.
struct TwoScenes {
  explicit TwoScenes(const std::string& second) {
    write("build.json", R"({"scenes": ["scenes/first.json", "scenes/second.json"]})");
    write("tags.json", R"({"tags": []})");
    write("scenes/first.json", R"({"objects": [{"name": "First"}]})");
    write("scenes/second.json", second);
  }
  void write(const std::string& relative, const std::string& text) const {
    std::filesystem::create_directories((folder / relative).parent_path());
    std::ofstream(folder / relative) << text;
  }
  TempFolder folder;
};

std::string faultsOfOpening(Engine& engine, int buildIndex) {
  try {
    engine.openScene(buildIndex);
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

// The worker's failure reaches the frame thread when the scene opens, as the same error a direct
// read gives; the engine goes on and opens another scene.
TEST(ScenePrefetch, AFileTheWorkerCannotReadOrParseFailsItsOpeningByName) {
  struct Case {
    const char* what;
    std::string second;
    bool removedAfterStart;
    const char* message;
  };
  const Case cases[] = {
      {"broken JSON", R"({"objects": [)", false, "scenes/second.json: /: broken JSON"},
      {"gone by the time it is read", R"({"objects": []})", true, "scenes/second.json: /: cannot be read from"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TwoScenes content(c.second);
    Engine engine;
    // The build list is checked for its files when the library is made.
    engine.setContent(std::make_unique<AssetLibrary>(content.folder.path()));
    if (c.removedAfterStart) std::filesystem::remove(content.folder / "scenes/second.json");
    engine.openScene(0);
    EXPECT_THAT(faultsOfOpening(engine, 1), HasSubstr(c.message));
    engine.openScene(0);
    ASSERT_EQ(engine.roots().size(), 1u);
    EXPECT_EQ(engine.roots()[0]->name(), "First");
  }
}

// Asking for another scene neither waits for the document being read nor uses it.
TEST(ScenePrefetch, AnotherSceneAskedForDropsThePrefetchWithoutWaitingForIt) {
  ScenePrefetch prefetch;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  prefetch.start(2, [released] {
    released.wait();
    return nlohmann::json{{"stage", 2}};
  });
  EXPECT_EQ(prefetch.take(1), std::nullopt);
  EXPECT_EQ(prefetch.take(2), std::nullopt) << "a dropped prefetch is not taken later";
  release.set_value();

  prefetch.start(3, [] { return nlohmann::json{{"stage", 3}}; });
  EXPECT_EQ(prefetch.take(3), (nlohmann::json{{"stage", 3}}));
  EXPECT_EQ(prefetch.take(3), std::nullopt) << "a document is taken once";
}

}  // namespace
}  // namespace topple
