// The repository's scripts that hold the code and the content to their rules.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/physics/rigidbody.h"
#include "support/temp_folder.h"
#include "support/topple_command.h"

namespace topple {
namespace {

using ::testing::HasSubstr;
using testing_support::readFile;
using testing_support::runScript;
using testing_support::TempFolder;
using testing_support::writeFile;

// A source tree of one file in `folder` with one include line.
void sourceWith(const TempFolder& src, const std::string& folder, const std::string& include) {
  // The folder may have several parts, such as platform/engine, so its parents are created too.
  std::filesystem::create_directories(src / folder);
  writeFile(src / folder / "thing.cpp", "#include \"" + folder + "/thing.h\"\n#include \"" + include + "\"\n");
}

struct Case {
  const char* folder;
  const char* include;
  bool refused;
};

// Each case alone in a tree of its own: refused with the file and line named, or accepted.
template <std::size_t count>
void checkLayering(const Case (&cases)[count]) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " includes " + c.include);
    // New folders for every case, so a file left by one case cannot cause or hide a refusal in the
    // next. The script's captured output goes into scratch, outside the tree being checked.
    TempFolder src, scratch;
    sourceWith(src, c.folder, c.include);
    const auto run = runScript("check-layering", src.path().string(), scratch);
    // A refusal has to be exactly exit code 1, so a script that breaks off with another code does
    // not pass for one that refused. Accepted cases need 0.
    EXPECT_EQ(run.exitCode, c.refused ? 1 : 0) << run.out;
    if (c.refused) {
      EXPECT_THAT(run.out, HasSubstr((src / c.folder / "thing.cpp").string() + ":2: " + c.folder + " includes"));
    }
  }
}

TEST(LayeringCheck, RefusesAnIncludeOfAHigherOrSiblingGameFolderAndAcceptsTheOrder) {
  // The accepted rows matter as much as the refused ones, as a script that refused everything
  // would pass without them. Together they fix directions: flow may include shooting, while
  // shooting may not include flow.
  const Case cases[] = {
      {.folder = "core", .include = "flow/level_changer.h", .refused = true},
      {.folder = "core", .include = "shooting/fire.h", .refused = true},
      {.folder = "shooting", .include = "flow/before_start_level_screen_controller.h", .refused = true},
      {.folder = "course", .include = "shooting/fire.h", .refused = true},
      {.folder = "platform/engine", .include = "core/game_manager.h", .refused = true},
      {.folder = "flow", .include = "app/cli.h", .refused = true},
      {.folder = "flow", .include = "shooting/fire.h", .refused = false},
      {.folder = "shop", .include = "flow/level_changer.h", .refused = false},
      {.folder = "app", .include = "shop/skins.h", .refused = false},
      {.folder = "core", .include = "platform/engine/engine.h", .refused = false},
  };
  checkLayering(cases);
}

// Inside the platform, too, a folder includes only those below it: 2D drawing stands on the
// renderer and the interface on both, never the reverse.
TEST(LayeringCheck, RefusesAWrongWayIncludeInsideThePlatform) {
  // Some pairs appear both ways round: ui may include draw2d, and draw2d may include render, while
  // render may include neither of them.
  const Case cases[] = {
      {.folder = "platform/render", .include = "platform/ui/canvas.h", .refused = true},
      {.folder = "platform/render", .include = "platform/draw2d/ui_painter.h", .refused = true},
      {.folder = "platform/render", .include = "platform/animation/particle_system.h", .refused = true},
      {.folder = "platform/base", .include = "platform/engine/engine.h", .refused = true},
      {.folder = "platform/save", .include = "platform/engine/engine.h", .refused = true},
      {.folder = "platform/physics", .include = "platform/ui/text.h", .refused = true},
      {.folder = "platform/animation", .include = "platform/ui/image.h", .refused = true},
      {.folder = "platform/physics", .include = "platform/animation/animator.h", .refused = true},
      {.folder = "platform/ui", .include = "platform/input/input.h", .refused = true},
      {.folder = "platform/ui", .include = "platform/draw2d/ui_painter.h", .refused = false},
      {.folder = "platform/draw2d", .include = "platform/render/draw_list.h", .refused = false},
      {.folder = "platform/save", .include = "platform/base/json_text.h", .refused = false},
      {.folder = "platform/ads", .include = "platform/input/input_capture.h", .refused = false},
  };
  checkLayering(cases);
}

// A folder the builds' list leaves out would be compiled by neither build and held to no order.
TEST(LayeringCheck, RefusesASourceFolderTheBuildsDoNotList) {
  TempFolder src, scratch;
  // A listed folder with a permitted include, there to show below that the refusal of its
  // neighbour does not spread to it.
  sourceWith(src, "core", "platform/engine/engine.h");
  sourceWith(src, "tools", "core/game_manager.h");
  const auto run = runScript("check-layering", src.path().string(), scratch);
  EXPECT_EQ(run.exitCode, 1) << run.out;
  // The fault is reported for the folder itself, with no file or line, and names the list that
  // lacks it.
  EXPECT_THAT(run.out, HasSubstr((src / "tools").string() + ": not in "));
  EXPECT_THAT(run.out, HasSubstr("cmake/source-folders.txt"));
  EXPECT_THAT(run.out, ::testing::Not(HasSubstr("core/thing.cpp")));
}

// A new folder of the platform is listed, and so ranked, like a game folder.
TEST(LayeringCheck, RefusesAPlatformFolderTheBuildsDoNotList) {
  TempFolder src, scratch;
  // The include itself is one that other platform folders may use, and lying below platform does
  // not excuse the folder from being listed by its own name.
  sourceWith(src, "platform/sound", "platform/engine/engine.h");
  const auto run = runScript("check-layering", src.path().string(), scratch);
  EXPECT_EQ(run.exitCode, 1) << run.out;
  EXPECT_THAT(run.out, HasSubstr((src / "platform" / "sound").string() + ": not in "));
}

// Every file below `folder`, relative to it.
std::set<std::string> filesBelow(const std::filesystem::path& folder) {
  // A sorted set, because directory iteration has no fixed order and the result is compared as a
  // whole. Folders are not entered themselves, so an empty one goes unnoticed; a missing starting
  // folder throws.
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.insert(std::filesystem::relative(entry.path(), folder).string());
  return files;
}

TEST(StageGenerator, WritesOnlyIntoTheFolderItIsGivenAndItsCheckFindsAnyDrift) {
  TempFolder out, scratch;
  // Everything after this reads or changes the generated files, so a failed run ends the test
  // here.
  ASSERT_EQ(runScript("make-stages", out.path().string(), scratch).exitCode, 0);
  const std::set<std::string> written = filesBelow(out.path());
  EXPECT_TRUE(written.count("scenes/stage0.json"));
  EXPECT_TRUE(written.count("resources/Prefabs/ShooterPrefabs/PrismBullet.json"));
  // Scratch holds the two captured output streams and nothing else, so any stray file the
  // generator left there would show.
  EXPECT_EQ(filesBelow(scratch.path()), (std::set<std::string>{"stderr", "stdout"})) << "nothing beside it";

  // The untouched tree has to pass first; otherwise the failure expected below could come from a
  // check that always fails.
  EXPECT_EQ(runScript("make-stages", "--check " + out.path().string(), scratch).exitCode, 0);
  // One space at the end leaves the JSON's meaning as it was, so this passes only if the check
  // compares the text and not the parsed values.
  writeFile(out / "scenes/stage1.json", readFile(out / "scenes/stage1.json") + " ");
  // A file that is gone is drift as well and is reported in the same words as a changed one.
  std::filesystem::remove(out / "resources/Prefabs/ShooterPrefabs/CubeSign.json");
  const auto drifted = runScript("make-stages", "--check " + out.path().string(), scratch);
  EXPECT_EQ(drifted.exitCode, 1);
  EXPECT_THAT(drifted.out, HasSubstr("scenes/stage1.json is not what the generator writes"));
  EXPECT_THAT(drifted.out, HasSubstr("CubeSign.json is not what the generator writes"));
  // Only files that differ are named; stage0 was left alone.
  EXPECT_THAT(drifted.out, ::testing::Not(HasSubstr("stage0.json")));
}

TEST(StageGenerator, SharesTheRigidbodysConstraintBits) {
  TempFolder scratch;
  // With this option the script prints its constants as JSON on standard output, which is parsed
  // as a whole, so any other text there would break the test.
  const auto run = runScript("make-stages", "--constants", scratch);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto constraints = nlohmann::json::parse(run.out).at("constraints");
  // The generator is a script with numbers of its own, so these comparisons are what notices when
  // a bit is renumbered on one side only. A name missing from the output makes at() throw, which
  // fails the test too.
  EXPECT_EQ(constraints.at("FreezePositionX"), Rigidbody::FreezePositionX);
  EXPECT_EQ(constraints.at("FreezePositionY"), Rigidbody::FreezePositionY);
  EXPECT_EQ(constraints.at("FreezeRotationX"), Rigidbody::FreezeRotationX);
  EXPECT_EQ(constraints.at("FreezeRotationY"), Rigidbody::FreezeRotationY);
  EXPECT_EQ(constraints.at("FreezeRotationZ"), Rigidbody::FreezeRotationZ);
}

}  // namespace
}  // namespace topple
