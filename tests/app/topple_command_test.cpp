// The topple executable end to end, on the real content.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/temp_folder.h"
#include "support/topple_command.h"

namespace topple {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing_support::objectsByPath;
using testing_support::Outcome;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

// Starts the real executable for each step and judges it by exit code, output and the files it
// leaves. The calls of one test share the data folder, so a later run is the next start on the
// earlier one's saves. GoogleTest builds a new fixture for each test, so each begins without
// saves.
class ToppleCommandTest : public ::testing::Test {
 protected:
  Outcome topple(const std::string& arguments) { return testing_support::runTopple(arguments, scratch); }
  Outcome runHeadless(const std::string& extra = "") {
    return topple("run --headless --frames 5 --data-dir " + data.path().string() + " " + extra);
  }
  // key -> "type\tvalue", and the keys in listing order.
  std::vector<std::string> dumpLines(const std::string& file) {
    const Outcome o = topple("save dump " + (data / file).string());
    // EXPECT and not ASSERT, because an ASSERT macro cannot be used in a function that returns a
    // value. After a failed dump the caller still gets the lines that were printed.
    EXPECT_EQ(o.exitCode, 0) << o.err;
    std::vector<std::string> lines;
    std::istringstream in(o.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::vector<std::string> keysOf(const std::string& file) {
    std::vector<std::string> keys;
    // "diamond\tint\t0" gives "diamond". A line without a tab is kept whole.
    for (const std::string& line : dumpLines(file)) keys.push_back(line.substr(0, line.find('\t')));
    return keys;
  }

  // The real content, copied into the scratch folder to be broken.
  std::filesystem::path copiedAssets() {
    // Call this once per test: copying again onto files that exist throws, as no overwrite option
    // is given.
    const std::filesystem::path assets = scratch / "assets";
    std::filesystem::copy(std::string(TOPPLE_SOURCE_DIR) + "/assets", assets, std::filesystem::copy_options::recursive);
    return assets;
  }
  // Rewrites the first stage's scene of `assets` as `edit` changes it.
  static void editFirstStage(const std::filesystem::path& assets, const std::function<void(nlohmann::json&)>& edit) {
    auto scene = nlohmann::json::parse(readFile(assets / "scenes/stage0.json"));
    // The edit works on the parsed scene in place, and nothing reaches the disk until it returns.
    edit(scene);
    writeFile(assets / "scenes/stage0.json", scene.dump(2));
  }
  // Calls `change` on each object of the scene, at any depth, whose id is `id`.
  static void editObjectsWithId(nlohmann::json& scene, const std::string& id,
                                const std::function<void(nlohmann::json&)>& change) {
    // A std::function and not a plain lambda, because the visitor has to call itself by name for
    // the children.
    std::function<void(nlohmann::json&)> visit = [&](nlohmann::json& object) {
      // An object without an id reads as an empty string here, so it is passed over and not an
      // error.
      if (object.value("id", "") == id) change(object);
      // Without this test, indexing would add a null "children" to every leaf, and that would end
      // up in the written scene.
      if (object.contains("children"))
        for (auto& child : object["children"]) visit(child);
    };
    for (auto& object : scene["objects"]) visit(object);
  }

  TempFolder data;
  TempFolder scratch;
};

// The complete set of files a first start leaves. The corruption test walks it too and skips
// main.kvs by name, so a new save file belongs in this list.
const char* const saveFiles[] = {"main.kvs",       "prismskins.kvs",  "cubeskins.kvs", "circleskins.kvs",
                                 "prismboost.kvs", "circleboost.kvs", "cubeboost.kvs"};

TEST_F(ToppleCommandTest, AFirstHeadlessRunWritesTheSevenFilesWithTheirDefaults) {
  const Outcome run = runHeadless();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* file : saveFiles) EXPECT_TRUE(std::filesystem::exists(data / file)) << file;

  // ElementsAre compares the order as well as the names, and the lookups by index below depend on
  // that order.
  EXPECT_THAT(keysOf("main.kvs"), ElementsAre("diamond", "coin", "current_level", "current_stage", "current_object",
                                              "current_skin", "reward_date_coin", "reward_date_diamond"));
  const auto main = dumpLines("main.kvs");
  EXPECT_EQ(main[0], "diamond\tint\t0");
  EXPECT_EQ(main[5], "current_skin\tint\t1");
  // The value is a moment in time, so only the first two digits of its year can be fixed.
  EXPECT_THAT(main[6], HasSubstr("reward_date_coin\tdatetime\t20"));
  // The three kinds start alike: skin 1 is selected and is the only one listed.
  for (const char* skins : {"prismskins.kvs", "cubeskins.kvs", "circleskins.kvs"})
    EXPECT_THAT(dumpLines(skins), ElementsAre("last_selected\tint\t1", "1\tint[]\t[-1, -1]")) << skins;
  // The three boost files share their keys and differ in the first numbers: speed is 5, 4 and 3
  // for prism, circle and cube, and speed_range 0.3, 0.4 and 0.6.
  EXPECT_THAT(dumpLines("prismboost.kvs"),
              ElementsAre("speed\tfloat[]\t[5, 0]", "speed_range\tfloat[]\t[0.3, 0]", "scale\tfloat[]\t[1, 0]"));
  EXPECT_THAT(dumpLines("circleboost.kvs"),
              ElementsAre("speed\tfloat[]\t[4, 0]", "speed_range\tfloat[]\t[0.4, 0]", "scale\tfloat[]\t[1, 0]"));
  EXPECT_THAT(dumpLines("cubeboost.kvs"),
              ElementsAre("speed\tfloat[]\t[3, 0]", "speed_range\tfloat[]\t[0.6, 0]", "scale\tfloat[]\t[1, 0]"));
}

TEST_F(ToppleCommandTest, TheSavedStageAndLevelAreOpenedAndLabelled) {
  // The first run has to come before the edits below, which change single keys of the main file it
  // writes.
  ASSERT_EQ(runHeadless().exitCode, 0);
  const std::string main = (data / "main.kvs").string();
  ASSERT_EQ(topple("save set " + main + " current_stage int 1").exitCode, 0);
  ASSERT_EQ(topple("save set " + main + " current_level int 1").exitCode, 0);

  const auto dumpFile = scratch / "dump.json";
  const Outcome run = runHeadless("--dump " + dumpFile.string());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto dump = nlohmann::json::parse(readFile(dumpFile));
  // The saved stage number is the scene number, both counted from 0.
  EXPECT_EQ(dump["scene"], 1);

  const auto byPath = objectsByPath(dump);
  for (const char* level : {"Levels/0", "Levels/1", "Levels/2"}) {
    // Made a std::string because comparing two char pointers would compare addresses and not text.
    const bool chosen = std::string(level) == "Levels/1";
    // Saved level 1 is the object "Levels/1". Its neighbours on both sides must be inactive and
    // untagged, so an error of one in either direction shows.
    EXPECT_EQ(byPath.at(level)["activeSelf"], chosen) << level;
    EXPECT_EQ(byPath.at(level)["tag"], chosen ? "activelevel" : "Untagged") << level;
  }
  auto textOf = [&](const std::string& path) { return testing_support::dumpedText(byPath.at(path)); };
  // Levels are saved from 0 and shown from 1, so saved level 1 reads "LEVEL 2".
  EXPECT_EQ(textOf("Canvas/HUD/LevelText"), "LEVEL 2");
  EXPECT_EQ(textOf("Canvas/BeforeStart/PreLevel/LevelText2"), "LEVEL 2");
}

TEST_F(ToppleCommandTest, TheInPlayCountersShowTheSavedTotalsFromTheFirstFrame) {
  ASSERT_EQ(runHeadless().exitCode, 0);
  const std::string main = (data / "main.kvs").string();
  // Coins and diamonds get different totals, so a counter wired to the wrong one is noticed.
  ASSERT_EQ(topple("save set " + main + " coin int 1234").exitCode, 0);
  ASSERT_EQ(topple("save set " + main + " diamond int 56").exitCode, 0);

  // One frame only. The five frames of runHeadless would also pass a counter that is filled in
  // late.
  const auto byPath = objectsByPath(testing_support::headlessDump(data, "--frames 1", scratch));
  auto textOf = [&](const std::string& path) { return testing_support::dumpedText(byPath.at(path)); };
  EXPECT_EQ(textOf("Canvas/HUD/CoinCounter"), "1234");
  EXPECT_EQ(textOf("Canvas/HUD/DiamondCounter"), "56");
  EXPECT_EQ(textOf("Canvas/BeforeStart/PreLevel/CoinTotal"), "1234");
  EXPECT_EQ(textOf("Canvas/BeforeStart/PreLevel/DiamondTotal"), "56");
}

TEST_F(ToppleCommandTest, ACorruptMainFileIsSetAsideAndTheOtherFilesStayAsTheyWere) {
  ASSERT_EQ(runHeadless().exitCode, 0);
  std::map<std::string, std::string> before;
  // Taken after the defaults are written and before the damage, so it is the state the other six
  // files must keep.
  for (const char* file : saveFiles) before[file] = readFile(data / file);
  writeFile(data / "main.kvs", "{ this is not a save file");

  for (const std::string tool : {"save dump", "save set"}) {
    // The set command gets a complete key, type and value, since missing arguments would end as a
    // usage error with code 2 and never reach the file.
    const Outcome look = topple(tool + " " + (data / "main.kvs").string() + (tool == "save set" ? " coin int 1" : ""));
    EXPECT_EQ(look.exitCode, 1) << tool;
    EXPECT_THAT(look.err, HasSubstr("unusable")) << tool;
    // Checked after each tool: only a start of the game may set the file aside, and the run below
    // needs the damaged text still in place.
    EXPECT_EQ(readFile(data / "main.kvs"), "{ this is not a save file") << tool << " leaves the file alone";
  }

  // A damaged save does not stop the game. The run succeeds and names the file on the error
  // stream.
  const Outcome run = runHeadless();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("main.kvs"));
  for (const char* file : saveFiles) {
    if (std::string(file) != "main.kvs") {
      EXPECT_EQ(readFile(data / file), before[file]) << file;
    }
  }
  // Eight keys is the full set of a first start, so the main file was rebuilt whole.
  EXPECT_THAT(keysOf("main.kvs"), ::testing::SizeIs(8));

  int setAside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
    const std::string name = entry.path().filename().string();
    // The rest of the name varies, so the copy is found by its prefix.
    if (name.starts_with("main.kvs.corrupt-")) {
      ++setAside;
      EXPECT_EQ(readFile(entry.path()), "{ this is not a save file");
    }
  }
  // Exactly one copy: neither tool made one of its own before the run did.
  EXPECT_EQ(setAside, 1);
}

TEST_F(ToppleCommandTest, BadArgumentsPrintUsageAndExitWithTwo) {
  // Some rows are malformed and others are readable but out of range. A hold of 9-3 ends before it
  // starts, x = 5000 lies off the 720 wide screen, and 18446744073709551616 is 2 to the power 64,
  // one more than an unsigned 64-bit seed can hold. Hour 25 does not exist, and /tmp is a folder
  // and not a script.
  for (const std::string args : {"bogus",
                                 "run --headless --frames -3",
                                 "run --headless --frames many",
                                 "save set x.kvs key nosuchtype 1",
                                 "save set x.kvs key int notanumber",
                                 "run --headless --no-such-option",
                                 "run --headless --tap 0:5:5",
                                 "run --headless --hold 9-3:10:10",
                                 "run --headless --tap 3:5000:5",
                                 "run --headless --input /no/such/script",
                                 "run --headless --window 5x --frames 1",
                                 "play --window 0x960",
                                 "run --headless --frames 0 --screenshot none.png",
                                 "run --headless --no-videos",
                                 "run --headless --frames 99999999999999999999",
                                 "run --headless --frames 100000001",
                                 "play --frames 100000001",
                                 "run --headless --seed -1",
                                 "run --headless --seed 18446744073709551616",
                                 "run --headless --input /tmp",
                                 "run --headless --now yesterday",
                                 "run --headless --now 2026-12-23T25:00:00"}) {
    // The data folder is added to every row, so a run that wrongly got through would write its
    // saves here.
    const Outcome o = topple(args + " --data-dir " + data.path().string());
    // Code 2 stands for arguments that make no sense. Code 1, used in the tests below, is for a
    // sensible command that could not be carried out.
    EXPECT_EQ(o.exitCode, 2) << args << "\n" << o.out << o.err;
    EXPECT_FALSE(o.err.empty()) << args;
  }
}

TEST_F(ToppleCommandTest, PathsTheSystemRefusesEndInOneLineAndExitOne) {
  // Common file systems limit one name to 255 bytes, so 300 letters make the system itself refuse
  // the path.
  const std::string tooLong = (scratch / std::string(300, 'a')).string();
  struct Case {
    std::string args;
    std::string message;
  };
  for (const Case& c : {
           Case{"save dump " + tooLong + "/main.kvs", "cannot open it: File name too long"},
           Case{"save set " + tooLong + "/main.kvs coin int 1", "cannot open it: File name too long"},
           Case{"save dump /dev/zero", "not a regular file (a device)"},
           Case{"check --assets " + tooLong, "build.json: /: cannot be read from"},
       }) {
    const Outcome o = topple(c.args);
    EXPECT_EQ(o.exitCode, 1) << c.args << "\n" << o.out << o.err;
    // The streams are joined because check reports on the standard output and the save commands on
    // the error stream.
    const std::string said = o.out + o.err;
    EXPECT_THAT(said, HasSubstr(c.message)) << c.args;
    // One newline means one message: the refusal is not reported a second time further up.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
}

TEST_F(ToppleCommandTest, CheckPassesOnTheRealContentAndNamesEachFaultOfBrokenContent) {
  // The real content has to pass first, otherwise a fault found in the copy might not come from
  // the edits below.
  const Outcome sound = topple("check");
  EXPECT_EQ(sound.exitCode, 0) << sound.out;

  const std::filesystem::path assets = copiedAssets();
  auto scene = nlohmann::json::parse(readFile(assets / "scenes/stage1.json"));
  // The two edits break a component in different ways: text where a number belongs, and a
  // reference to an id that no object has.
  scene["objects"][1]["components"][0]["health"] = "full";
  scene["objects"][1]["components"][0]["bsl"] = "#nowhere";
  writeFile(assets / "scenes/stage1.json", scene.dump(2));
  editFirstStage(assets, [](nlohmann::json& first) {
    for (auto& object : first["objects"])
      if (object["name"] == "Muzzle") object.erase("children");
  });
  auto tags = nlohmann::json::parse(readFile(assets / "tags.json"));
  // The shop marks the button of the worn skin with this tag, so the tag list has to declare it.
  tags["tags"].erase(std::find(tags["tags"].begin(), tags["tags"].end(), "SELECTED"));
  writeFile(assets / "tags.json", tags.dump(2));
  auto ads = nlohmann::json::parse(readFile(assets / "ads.json"));
  // A number is the right type here, so this one is refused for its value.
  ads["simulation"]["failureRate"] = 2;
  writeFile(assets / "ads.json", ads.dump(2));
  const std::filesystem::path font = assets / "fonts/DejaVuSans-Bold.ttf";
  // Multiplying first matters, because 7 / 10 in whole numbers is 0. The cut keeps the front of
  // the file, where the table directory still lists glyf at its full length.
  std::filesystem::resize_file(font, std::filesystem::file_size(font) * 7 / 10);

  // One check has to name six faults spread over five files, so a fault in one file must not hide
  // those in the next.
  const Outcome broken = topple("check --assets " + assets.string());
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_THAT(broken.out, HasSubstr("scenes/stage1.json: /objects/1/components/0/health: expected a number"));
  EXPECT_THAT(broken.out, HasSubstr("scenes/stage1.json: /objects/1/components/0/bsl: dangling reference"));
  EXPECT_THAT(broken.out, HasSubstr("ads.json: /simulation/failureRate"));
  EXPECT_THAT(broken.out, HasSubstr("font file '" + font.string() + "': the table glyf runs past the end of the file"));
  EXPECT_THAT(broken.out, HasSubstr("tags.json: /tags: the game's tag \"SELECTED\" is not declared"));
  EXPECT_THAT(broken.out, HasSubstr("scenes/stage0.json: /: the muzzle \"Muzzle\" needs exactly one child"));

  const Outcome refused =
      topple("run --headless --frames 1 --assets " + assets.string() + " --data-dir " + data.path().string());
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_THAT(refused.err, HasSubstr("stage1.json: /objects/1/components/0/health"));
  // This holds only because no earlier command of this test ran the game on the data folder. The
  // missing file shows that the refusal comes before the first saves are written.
  EXPECT_FALSE(std::filesystem::exists(data / "main.kvs")) << "nothing runs on broken content";
}

// The caption of the fire-rate upgrade at the font size it once had: its maximum form, which the
// shop writes from code, runs past its element.
TEST_F(ToppleCommandTest, CheckFailsACaptionThatOverflowsItsElement) {
  const std::filesystem::path assets = copiedAssets();
  editFirstStage(assets, [](nlohmann::json& scene) {
    editObjectsWithId(scene, "boost_caption_1", [](nlohmann::json& object) {
      // Only the Text component has a font size to change; the object's other components stay as
      // they are.
      for (auto& component : object["components"])
        if (component["type"] == "Text") component["fontSize"] = 34;
    });
  });

  const Outcome checked = topple("check --assets " + assets.string());
  EXPECT_EQ(checked.exitCode, 1);
  // The expected text stops before the measured size, so the test does not depend on exact font
  // metrics.
  EXPECT_THAT(checked.out, HasSubstr("scenes/stage0.json: /: the label \"Canvas/SkinsUI/SkinsMenu/3/Scroll/View/List/"
                                     "Row1/Buy/Caption\" showing \"Max Speed Range!\" takes "));
  EXPECT_THAT(checked.out, ::testing::Not(HasSubstr("\"10 5X\""))) << "the scene's own text still fits";
}

// The go button placed from the middle for the 720x1280 screen, as before anchors: the widest
// screen shape, 960 tall, cuts its bottom off.
TEST_F(ToppleCommandTest, CheckFailsAnElementThatLeavesTheWidestScreen) {
  const std::filesystem::path assets = copiedAssets();
  editFirstStage(assets, [](nlohmann::json& scene) {
    editObjectsWithId(scene, "go", [](nlohmann::json& object) {
      // Without its anchor the button is placed from the middle of the screen. On the 960 tall one
      // the bottom edge is at -480, just 45 below the button's centre. On the 1280 tall one it is
      // at -640, which leaves 205.
      object["position"][1] = -435;
      for (auto& component : object["components"])
        if (component["type"] == "RectTransform") component.erase("anchor");
    });
  });

  const Outcome checked = topple("check --assets " + assets.string());
  EXPECT_EQ(checked.exitCode, 1);
  EXPECT_THAT(checked.out, HasSubstr("scenes/stage0.json: /: the element \"Canvas/BeforeStart/PreLevel/Go\" leaves "
                                     "the 3:4 screen (720 x 960) past its bottom edge"));
  // At 9:21 a 720 wide screen is 1680 tall, so its bottom edge is at -840, far below the button.
  EXPECT_THAT(checked.out, ::testing::Not(HasSubstr("9:21"))) << "the tallest shape has room for it";
}

// A box no tap reaches is a warning: the content still checks sound, and the game still runs it.
TEST_F(ToppleCommandTest, CheckWarnsOfABoxOutOfATapsReach) {
  const std::filesystem::path assets = copiedAssets();
  editFirstStage(assets, [](nlohmann::json& scene) {
    // The indices lead to the object the warning names: level 3, its first child "Boxes", and in
    // that "Box 0". Reordering the children in the scene would move a different box.
    for (auto& object : scene["objects"])
      if (object["name"] == "Levels") object["children"][3]["children"][0]["children"][0]["position"] = {3.5, 0, 20};
  });

  const Outcome checked = topple("check --assets " + assets.string());
  // Only errors change the exit code, so content with warnings alone still ends with 0.
  EXPECT_EQ(checked.exitCode, 0) << checked.out;
  EXPECT_THAT(checked.out,
              HasSubstr("warning: scenes/stage0.json: /: \"Levels/3/Boxes/Box 0\" is out of a tap's reach"));
  EXPECT_THAT(checked.out, HasSubstr("content is sound"));
  // The real content gives no warning, so the one above comes from the moved box.
  EXPECT_THAT(topple("check").out, ::testing::Not(HasSubstr("warning")));
}

// A file the run writes goes to a regular file or not at all: a full disk or a FIFO is one line
// and exit code 1, never a silent success or a run that waits for a reader.
TEST_F(ToppleCommandTest, AnOutputThatCannotBeWrittenIsOneLineAndAFailure) {
  const std::string fifo = (scratch / "fifo").string();
  // A FIFO opened for writing normally blocks until someone reads it, which is the wait this test
  // has to rule out.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string run = "run --headless --frames 2 --data-dir " + data.path().string();
  const std::string play = "play --frames 2 --data-dir " + data.path().string();
  struct Case {
    std::string args;
    std::string message;
  };
  // On Linux /dev/full can be opened but fails each write as if the disk were full. The message
  // expected is about the kind of file, so the refusal does not depend on a write failing.
  for (const Case& c : {
           Case{run + " --dump /dev/full", "topple: cannot write the dump to /dev/full: not a regular file (a device)"},
           Case{run + " --dump " + fifo, "topple: cannot write the dump to " + fifo + ": not a regular file (a FIFO)"},
           Case{run + " --screenshot /dev/full",
                "topple: image file '/dev/full': cannot be written: not a regular file (a device)"},
           Case{play + " --record /dev/full",
                "topple: cannot write the recording to /dev/full: not a regular file (a device)"},
           Case{play + " --record " + fifo,
                "topple: cannot write the recording to " + fifo + ": not a regular file (a FIFO)"},
       }) {
    // Held open for reading, so that a run opening it to write would not fail but wait.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // The display variables are removed so that play does not open a window on the desktop of
    // whoever runs the tests. The timeout turns a run that hangs into a failure with code 124
    // after 60 seconds.
    const Outcome o = testing_support::runCommand(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 " + std::string(TOPPLE_BINARY) + " " + c.args,
        scratch);
    ::close(reader);
    EXPECT_EQ(o.exitCode, 1) << c.args << "\n" << o.err;
    // The newline belongs to the match: the message has to end there, with nothing added to it.
    EXPECT_THAT(o.err, HasSubstr(c.message + "\n")) << c.args;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  }
}

TEST_F(ToppleCommandTest, TheSameSeedAndTouchesGiveTheSameFinalScene) {
  // The tap at frame 10 and the hold from 30 to 90 both end well before frame 120, so their
  // effects are part of the compared scene.
  const std::string touches = "--seed 7 --frames 120 --tap 10:360:640 --hold 30-90:200:900";
  std::vector<std::string> dumps;
  for (const char* name : {"first.json", "second.json"}) {
    // Each run gets its own empty folder. With a shared one the second run would start from the
    // first one's saves and could rightly differ.
    TempFolder fresh;
    const Outcome run = topple("run --headless " + touches + " --data-dir " + fresh.path().string() + " --dump " +
                               (scratch / name).string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    dumps.push_back(readFile(scratch / name));
  }
  // Two empty dumps would be equal too, so the comparison below needs this.
  EXPECT_FALSE(dumps[0].empty());
  EXPECT_EQ(dumps[0], dumps[1]);
}

}  // namespace
}  // namespace topple
