/*
 * Puts readBoundedFile and the JSON helpers through input they must turn down with a definite
 * message. The file cases build real filesystem entries in a TempFolder, read them back and
 * compare outcome and problem text. The JSON cases go through parseProblem, which turns a
 * JsonTextError into its text and a success into an empty string, so one table can hold both. The
 * expected texts are compared whole, so a change of wording in the reader has to be matched here.
 */
#include "platform/base/bounded_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/base/json_text.h"
#include "support/socket_file.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace topple {
namespace {

using testing_support::makeSocketFile;
using testing_support::TempFolder;
using Outcome = FileRead::Outcome;

TEST(BoundedFileTest, TakesRegularFilesWithinTheBoundAndNamesWhyOthersAreRefused) {
  TempFolder folder;
  testing_support::writeFile(folder / "plain", "text");
  std::filesystem::create_directory(folder / "folder");
  // A plain blocking open of a FIFO for reading waits until a writer turns up, and none ever does
  // here. A reader that opened it that way would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder / "endless");
  // The comma expression first creates the empty file and then yields its path, because
  // resize_file needs a file that exists. Growing it gives one byte over the bound without writing
  // any contents.
  std::filesystem::resize_file((testing_support::writeFile(folder / "huge", ""), folder / "huge"),
                               maxReadableFileBytes + 1);
  makeSocketFile(folder / "socket");
  // A file of exactly the bound must still be read, while "huge" is one byte longer, so the two
  // pin the comparison from both sides.
  testing_support::writeFile(folder / "atMost", std::string(maxReadableFileBytes, 'x'));
  struct Case {
    std::filesystem::path path;
    Outcome outcome;
    std::string problem;
  };
  const std::string tooLong = "longer than " + std::to_string(maxReadableFileBytes) + " bytes";
  for (const Case& c : {
           Case{folder / "plain", Outcome::Read, ""},
           Case{folder / "nothing", Outcome::Missing, "no such file"},
           Case{folder / "folder", Outcome::Refused, "not a regular file (a folder)"},
           Case{folder / "fifo", Outcome::Refused, "not a regular file (a FIFO)"},
           Case{folder / "endless", Outcome::Refused, "not a regular file (a device)"},
           Case{folder / "huge", Outcome::Refused, tooLong},
           Case{folder / std::string(300, 'a'), Outcome::Unreadable, "cannot open it: File name too long"},
           Case{folder / "plain" / "below", Outcome::Unreadable, "cannot open it: Not a directory"},
           Case{folder / "socket", Outcome::Unreadable, "cannot open it: No such device or address"},
       }) {
    const FileRead read = readBoundedFile(c.path);
    EXPECT_EQ(read.outcome, c.outcome) << c.path;
    EXPECT_EQ(read.problem, c.problem) << c.path;
  }
  EXPECT_EQ(readBoundedFile(folder / "plain").bytes, "text");
  EXPECT_EQ(readBoundedFile(folder / "atMost").bytes.size(), maxReadableFileBytes);
}

TEST(BoundedFileTest, AFileThePlayerMayNotReadIsUnreadableNotRefused) {
  TempFolder folder;
  testing_support::writeFile(folder / "locked", "text");
  std::filesystem::permissions(folder / "locked", std::filesystem::perms::none);
  // Another user needs the execute bit on the folder to reach the file at all. Without it the
  // folder would cause the same "Permission denied", and the test would no longer be about the
  // file.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
  const auto said = testing_support::runUnprivileged([&] {
    const FileRead read = readBoundedFile(folder / "locked");
    return std::string(read.outcome == Outcome::Unreadable ? "unreadable: " : "not unreadable: ") + read.problem;
  });
  // Root reads a file whatever its permission bits say, so the check means something only in a
  // process that has given root up.
  if (!said) GTEST_SKIP() << "cannot give up root to be refused the file";
  EXPECT_EQ(*said, "unreadable: cannot open it: Permission denied");
}

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Only JsonTextError is caught: an exception of another type escapes and fails the calling test.
std::string parseProblem(const std::string& text) {
  try {
    parseJsonText(text);
    return "";
  } catch (const JsonTextError& e) {
    return e.what();
  }
}

TEST(JsonTextTest, RefusesWhatNoReaderTakesAsOneNamedFault) {
  struct Case {
    std::string text;
    std::string problem;
  };
  // The bound itself parses and one level more does not. 1e999 is well formed but beyond the
  // largest double, about 1.8e308, so it counts as a fault rather than becoming infinity.
  for (const Case& c : {
           Case{nested(maxJsonDepth), ""},
           Case{nested(maxJsonDepth + 1), "nested deeper than 100 levels"},
           Case{nested(1000000), "nested deeper than 100 levels"},
           Case{"{\"a\": 1e999}", "number overflow parsing '1e999'"},
           Case{"[-1e999]", "number overflow parsing '-1e999'"},
           Case{"{\"a\": ",
                "parse error at line 1, column 7: syntax error while parsing value - unexpected end of input; "
                "expected '[', '{', or a literal"},
       }) {
    EXPECT_EQ(parseProblem(c.text), c.problem) << c.text.substr(0, 40);
  }
}

TEST(JsonTextTest, APreviewQuotesAShortPrefixOfALargeValue) {
  nlohmann::json large = nlohmann::json::array();
  for (int i = 0; i < 100000; ++i) large.push_back({{"key", i}});
  // The cut comes after 40 characters: the bracket, four objects of 9 and three commas make 1 + 36
  // + 3. The long string below keeps its opening quote and 39 letters.
  EXPECT_EQ(jsonPreview(large), R"([{"key":0},{"key":1},{"key":2},{"key":3}...)");
  EXPECT_EQ(jsonPreview(nlohmann::json{{"a", 1}}), R"({"a":1})");
  EXPECT_EQ(jsonPreview(nlohmann::json(std::string(100, 'x'))), "\"" + std::string(39, 'x') + "...");
}

}  // namespace
}  // namespace topple
