/*
 * Saves values through a KvsFile, syncs, and checks what a second open, the raw bytes and the
 * folder listing show. Saved values stay in the cache until sync(), so a test of the file must
 * sync before it reopens. One table of damaged contents runs down two paths: as a file on disk,
 * which open() moves aside with a warning, and as bytes in memory, which readBytes() refuses with
 * an exception. Other tests cover paths that cannot be read as a file, and the text forms that
 * parseValue() and valueText() exchange. Counts of `warnings` and `folderListing()` are part of
 * the expected results, so a stray message or leftover file fails a test.
 */
#include "platform/save/kvs_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <regex>

#include "platform/save/save_test_fixture.h"
#include "support/socket_file.h"
#include "support/unprivileged.h"

namespace topple::save {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// value() throws when the text does not parse, so a mistyped literal stops the test instead of
// being compared as some other time.
DateTime dateTime(const char* text) { return parseDateTime(text).value(); }

// Equality of floats cannot tell -0.0f from 0.0f, though their bits are 0x80000000 and 0.
// Comparing bit patterns shows whether the sign of a zero survived as well as the last digit of
// the other values.
std::vector<uint32_t> bitsOf(const std::vector<float>& values) {
  std::vector<uint32_t> bits;
  for (float value : values) bits.push_back(std::bit_cast<uint32_t>(value));
  return bits;
}

// Floats whose text forms are easy to get wrong. 7.038531e-26 is the one float whose shortest text,
// read as a double, rounds to its neighbour when narrowed again.
const std::vector<float> kTrickyFloats = {
    0.1f,
    0.3f,
    1e-8f,
    1.0f / 3.0f,
    std::numeric_limits<float>::max(),
    -std::numeric_limits<float>::max(),
    std::numeric_limits<float>::min(),
    std::numeric_limits<float>::denorm_min(),
    -0.0f,
    0.0f,
    7.038531e-26f,
    -7.038531e-26f,
    16777217.0f,
    123456.789f,
};

using KvsFileTest = SaveFolderTest;

TEST_F(KvsFileTest, EveryTypeReadsBackExactlyAfterSync) {
  auto file = KvsFile::open(savePath());
  file->saveInt("diamond", 0);
  file->saveInt("lowest", std::numeric_limits<int32_t>::min());
  file->saveInt("highest", std::numeric_limits<int32_t>::max());
  file->saveIntArray("1", {-1, -1});
  // An empty array is a value of its own: it must come back as an empty vector, not as the nullopt
  // that a missing key gives.
  file->saveIntArray("none", {});
  file->saveFloatArray("tricky", kTrickyFloats);
  file->saveDateTime("reward_date_coin", dateTime("2026-12-23T07:54:00.123456"));
  // The first and last times here are the ends of the range a save accepts;
  // RefusesValuesTheFileCouldNotHold steps just past both.
  file->saveDateTime("first", dateTime("0000-01-01T00:00:00"));
  file->saveDateTime("last", dateTime("9999-12-31T23:59:59.999999"));
  ASSERT_TRUE(file->sync());

  // The second object gets its values from what sync() wrote. Loading them from `file` again would
  // prove nothing about the bytes on disk.
  auto reopened = KvsFile::open(savePath());
  EXPECT_EQ(reopened->entries(), file->entries());
  EXPECT_EQ(reopened->loadInt("lowest"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(reopened->loadIntArray("1"), (std::vector<int32_t>{-1, -1}));
  EXPECT_EQ(reopened->loadIntArray("none"), std::vector<int32_t>{});
  // The comparison of entries above uses float equality, which would accept a lost minus sign on
  // zero, so the bits are compared too.
  EXPECT_EQ(bitsOf(reopened->loadFloatArray("tricky").value()), bitsOf(kTrickyFloats));
  EXPECT_EQ(reopened->loadDateTime("last"), dateTime("9999-12-31T23:59:59.999999"));
  EXPECT_TRUE(warnings.empty());
  // Also shows that a successful sync leaves no temporary file beside the save.
  EXPECT_THAT(folderListing(), ElementsAre("save.json"));
}

// Ties the in-memory pair, fileBytes() and readBytes(), to the on-disk pair, sync() and read():
// the bytes must be identical and must read as the same entries, so either form can stand in for
// the other.
TEST_F(KvsFileTest, BytesInMemoryReadAsTheFileWithThoseBytesWould) {
  auto file = KvsFile::open(savePath());
  file->saveInt("lowest", std::numeric_limits<int32_t>::min());
  file->saveFloatArray("tricky", kTrickyFloats);
  file->saveDateTime("last", dateTime("9999-12-31T23:59:59.999999"));
  ASSERT_TRUE(file->sync());

  const std::optional<std::string> bytes = KvsFile::fileBytes(file->entries());
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, readBytes(savePath()));
  const std::vector<Entry> entries = KvsFile::readBytes(*bytes, "cloud copy");
  EXPECT_EQ(entries, KvsFile::read(savePath()));
  // Index 1 is "tricky", the second key saved, because entries keep the order in which their keys
  // were first written.
  EXPECT_EQ(bitsOf(std::get<std::vector<float>>(entries[1].value)), bitsOf(kTrickyFloats));

  constexpr std::size_t limit = 16777216;  // the most a save file may hold
  // The limit is passed by the list alone: 8388608 zeros, 8388607 commas and two brackets make
  // 16777217 bytes, one too many before the key or header is counted. The result is nullopt rather
  // than bytes that the reader would refuse.
  EXPECT_EQ(KvsFile::fileBytes({Entry{"marks", std::vector<int32_t>(limit / 2, 0)}}), std::nullopt);
  // One byte over the limit. Spaces alone are not JSON either, so the exact message shows that the
  // length is checked before the text is parsed.
  EXPECT_THAT(
      [&] { KvsFile::readBytes(std::string(limit + 1, ' '), "cloud copy"); },
      testing::ThrowsMessage<std::runtime_error>("save data \"cloud copy\" is unusable: longer than 16777216 bytes"));
}

TEST_F(KvsFileTest, FileIsPrettyVersionedJsonWithShortFloats) {
  auto file = KvsFile::open(savePath());
  file->saveInt("diamond", 0);
  file->saveIntArray("1", {-1, -1});
  file->saveFloatArray("speed", {0.3f, 0.0f, 1e-8f});
  file->saveDateTime("reward_date_coin", dateTime("2026-12-23T07:54:00.123456"));
  ASSERT_TRUE(file->sync());

  std::string text = readBytes(savePath());
  // Comparing parsed documents ignores layout and the order of object members, so the text itself
  // is searched afterwards for the indentation and for "format" standing before "entries".
  EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(R"({
    "format": "topple-save", "version": 1, "entries": [
      {"key": "diamond", "type": "int", "value": 0},
      {"key": "1", "type": "int[]", "value": [-1, -1]},
      {"key": "speed", "type": "float[]", "value": [0.3, 0.0, 1e-08]},
      {"key": "reward_date_coin", "type": "datetime", "value": "2026-12-23T07:54:00.123456"}]})"));
  EXPECT_THAT(text, HasSubstr("\n  \"format\": \"topple-save\",\n"));
  EXPECT_LT(text.find("\"format\""), text.find("\"entries\""));
  // A float widened to double before printing would show its rounding error: 0.3f becomes
  // 0.30000001192..., which contains the text looked for here.
  EXPECT_THAT(text, Not(HasSubstr("0.300000")));
}

// Five saves to three keys must leave three entries. Saving to an existing key replaces its value
// in place, even with another type, and so does not move the key to the end.
TEST_F(KvsFileTest, KeysKeepFirstWriteOrderWhenRewritten) {
  auto file = KvsFile::open(savePath());
  file->saveInt("b", 1);
  file->saveInt("a", 2);
  file->saveInt("c", 3);
  file->saveFloatArray("a", {1.5f});
  file->saveInt("b", 4);

  EXPECT_THAT(file->keys(), ElementsAre("b", "a", "c"));
  EXPECT_EQ(file->size(), 3);
  // The new float[] has replaced the int 2 under "a"; the two types do not live side by side under
  // one key.
  EXPECT_EQ(file->loadInt("a"), std::nullopt);
  EXPECT_EQ(file->loadFloatArray("a"), std::vector<float>{1.5f});
  EXPECT_EQ(file->loadInt("b"), 4);
  ASSERT_TRUE(file->sync());
  EXPECT_THAT(KvsFile::open(savePath())->keys(), ElementsAre("b", "a", "c"));
}

// Loads do not convert. The int 7 is not offered as a one-element array, and a wrong type gives
// the same nullopt as a missing key.
TEST_F(KvsFileTest, MissingKeyOrOtherTypeLoadsNothing) {
  auto file = KvsFile::open(savePath());
  file->saveInt("int", 7);
  file->saveDateTime("date", dateTime("2026-12-23T07:54:00"));

  EXPECT_TRUE(file->hasKey("int"));
  EXPECT_FALSE(file->hasKey("missing"));
  EXPECT_EQ(file->loadInt("missing"), std::nullopt);
  EXPECT_EQ(file->loadIntArray("int"), std::nullopt);
  EXPECT_EQ(file->loadFloatArray("int"), std::nullopt);
  EXPECT_EQ(file->loadDateTime("int"), std::nullopt);
  EXPECT_EQ(file->loadInt("date"), std::nullopt);
}

// A missing file is the normal state before the first save, so it brings no warning, and opening
// by itself writes nothing.
TEST_F(KvsFileTest, MissingFileIsEmptyAndNotCreated) {
  auto file = KvsFile::open(savePath());
  EXPECT_EQ(file->size(), 0);
  EXPECT_EQ(file->path(), savePath());
  EXPECT_TRUE(warnings.empty());
  EXPECT_TRUE(folderListing().empty());
}

// Values are checked when saved, not at sync(), and a refused one must leave the cache as it was.
// Otherwise one bad value could cost the good value under the same key or make the whole cache
// impossible to write.
TEST_F(KvsFileTest, RefusesValuesTheFileCouldNotHold) {
  auto file = KvsFile::open(savePath());
  file->saveFloatArray("speed", {1.0f});
  // JSON has no number for NaN or infinity. The good first element shows that the whole array is
  // refused, not just shortened.
  EXPECT_THROW(file->saveFloatArray("speed", {1.0f, std::nanf("")}), std::invalid_argument);
  EXPECT_THROW(file->saveFloatArray("speed", {std::numeric_limits<float>::infinity()}), std::invalid_argument);
  // One second later is the year 10000, which no longer fits a four-digit year; the next check
  // steps one microsecond below the year 0.
  EXPECT_THROW(file->saveDateTime("date", dateTime("9999-12-31T23:59:59") + std::chrono::seconds{1}),
               std::invalid_argument);
  EXPECT_THROW(file->saveDateTime("date", dateTime("0000-01-01T00:00:00") - std::chrono::microseconds{1}),
               std::invalid_argument);
  // The byte 0xff occurs nowhere in valid UTF-8, and JSON text has to be UTF-8, so keys are
  // checked as well as values.
  EXPECT_THROW(file->saveInt("bad\xff", 1), std::invalid_argument);

  // Neither "date" nor the bad key was added, and "speed" still holds its first array.
  EXPECT_THAT(file->keys(), ElementsAre("speed"));
  EXPECT_EQ(file->loadFloatArray("speed"), std::vector<float>{1.0f});
  EXPECT_TRUE(file->sync());
}

// ---- unreadable files

struct CorruptCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits or underscores, as GoogleTest requires.
  const char* name;
  std::string bytes;
  // Searched for inside the message, so a case may give just the start of it, such as "not JSON".
  const char* problem;
};

// Test listings and failures show the bytes and the expected problem, not the case's memory.
void PrintTo(const CorruptCase& c, std::ostream* out) {
  *out << ::testing::PrintToString(c.bytes.substr(0, 200)) << " -> " << ::testing::PrintToString(c.problem);
}

// A good first entry shows that nothing of a bad file is half-loaded.
std::string withEntry(const std::string& entry) {
  // The entry is pasted in as raw text, so it may be malformed or no object at all. It stands
  // second, which is why the expected problems point to /entries/1.
  return R"({"format": "topple-save", "version": 1, "entries": [{"key": "good", "type": "int", "value": 1}, )" + entry +
         "]}";
}

// Both arguments are raw JSON, so a string must bring its own quotes: a version of 1 is a number,
// while "1" in quotes is the text that VersionAsText needs.
std::string withHeader(const std::string& format, const std::string& version) {
  return R"({"format": )" + format + R"(, "version": )" + version + R"(, "entries": []})";
}

// The type gets its quotes here but the value is pasted raw, so it can be a number such as 1e999
// that no C++ double could carry.
std::string withValue(const std::string& type, const std::string& value) {
  return withEntry(R"({"key": "k", "type": ")" + type + R"(", "value": )" + value + "}");
}

// Gives "[0,1,2]" for a length of 3. The first 0 is written before the loop, so a length below 1
// still gives "[0]".
std::string countingArray(int length) {
  std::string text = "[0";
  for (int i = 1; i < length; ++i) text += "," + std::to_string(i);
  return text + "]";
}

// Both tests of KvsUnreadableFileTest run through this table, so a problem must fit the warning
// and the exception alike. Several cases sit just past a limit: 2147483648 is one above the
// largest int, and 1e39 is a fine double but above the largest float, about 3.4e38. The long
// array's preview is cut after 40 characters, in the middle of 16, before its dots. The 100000
// brackets check that depth is limited, not followed to the end. DuplicateKey clashes with the
// "good" entry that withEntry() puts first.
const CorruptCase kCorruptCases[] = {
    {"NumberBeyondDouble", withValue("int", "1e999"), "not JSON: number overflow parsing '1e999'"},
    {"NestedTooDeep", withValue("int[]", std::string(100000, '[') + std::string(100000, ']')),
     "not JSON: nested deeper than 100 levels"},
    {"LongValueOfTheWrongKind", withValue("int", countingArray(100000)),
     "at /entries/1/value: expected an integer from -2147483648 to 2147483647, found array "
     "[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,1...)"},
    {"BrokenJson", R"({"format": "topple-save", "version": 1, "entries": [)", "not JSON: parse error at line 1"},
    {"Empty", "", "not JSON: parse error at line 1, column 1"},
    {"InvalidUtf8", withEntry("{\"key\": \"\xff\", \"type\": \"int\", \"value\": 1}"), "not JSON"},
    {"NotAnObject", "[1, 2]", "at the top level: expected an object, found array"},
    {"WrongFormatName", withHeader(R"("other-save")", "1"), R"(at /format: expected "topple-save", found string)"},
    {"UnknownVersion", withHeader(R"("topple-save")", "2"), "at /version: this build reads version 1 only"},
    {"VersionAsText", withHeader(R"("topple-save")", R"("1")"), "at /version"},
    {"EntriesNotArray", R"({"format": "topple-save", "version": 1, "entries": {}})", "at /entries: expected an array"},
    {"MissingMember", R"({"format": "topple-save", "entries": []})", R"(at the top level: missing member "version")"},
    {"UnexpectedMember", withEntry(R"({"key": "k", "type": "int", "value": 1, "note": 2})"),
     "at /entries/1/note: unexpected member"},
    {"EntryNotObject", withEntry("5"), "at /entries/1: expected an object"},
    {"MissingValue", withEntry(R"({"key": "k", "type": "int"})"), R"(at /entries/1: missing member "value")"},
    {"KeyNotString", withEntry(R"({"key": 5, "type": "int", "value": 1})"), "at /entries/1/key: expected a string"},
    {"UnknownType", withEntry(R"({"key": "k", "type": "string", "value": "x"})"),
     "at /entries/1/type: expected one of"},
    {"IntAsText", withEntry(R"({"key": "k", "type": "int", "value": "5"})"),
     "at /entries/1/value: expected an integer"},
    {"IntTooLarge", withEntry(R"({"key": "k", "type": "int", "value": 2147483648})"),
     "at /entries/1/value: expected an integer from -2147483648 to 2147483647, found number 2147483648"},
    {"IntTooSmall", withEntry(R"({"key": "k", "type": "int", "value": -2147483649})"), "at /entries/1/value"},
    {"IntWithFraction", withEntry(R"({"key": "k", "type": "int", "value": 1.5})"), "at /entries/1/value"},
    {"IntArrayElement", withEntry(R"({"key": "k", "type": "int[]", "value": [1, "x"]})"),
     "at /entries/1/value/1: expected an integer"},
    {"FloatArrayNotArray", withEntry(R"({"key": "k", "type": "float[]", "value": 0.5})"),
     "at /entries/1/value: expected an array"},
    {"FloatOutOfRange", withEntry(R"({"key": "k", "type": "float[]", "value": [0.5, 1e39]})"),
     "at /entries/1/value/1: expected a number within float range"},
    {"BadDateTime", withEntry(R"({"key": "k", "type": "datetime", "value": "2026-13-01T00:00:00"})"),
     "at /entries/1/value: expected a date-time"},
    {"DuplicateKey", withEntry(R"({"key": "good", "type": "int", "value": 2})"),
     R"(at /entries/1/key: duplicate key "good", first at /entries/0)"},
};

class KvsUnreadableFileTest : public SaveFolderTest, public testing::WithParamInterface<CorruptCase> {};

// Follows a damaged file from start to end: open() renames it, warns once and starts empty, and
// the next sync() writes a new file at the freed path without touching the one set aside.
TEST_P(KvsUnreadableFileTest, IsMovedAsideWithItsBytesAndTheCacheStartsEmpty) {
  const CorruptCase& c = GetParam();
  writeBytes(savePath(), c.bytes);

  auto file = KvsFile::open(savePath());

  EXPECT_EQ(file->size(), 0);
  std::vector<std::string> listing = folderListing();
  ASSERT_EQ(listing.size(), 1u);
  // regex_match must fit the whole name, so with no earlier corrupt file in the folder there is no
  // number after the time.
  EXPECT_TRUE(std::regex_match(listing[0], std::regex(R"(save\.json\.corrupt-\d{8}T\d{6})"))) << listing[0];
  std::filesystem::path aside = folder / listing[0];
  // The bytes must be unchanged, since the file set aside is the player's last copy of the old
  // values.
  EXPECT_EQ(readBytes(aside), c.bytes);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("\"" + savePath().string() + "\""));
  EXPECT_THAT(warnings[0], HasSubstr(c.problem));
  EXPECT_THAT(warnings[0], HasSubstr("moved it to \"" + aside.string() + "\""));

  file->saveInt("fresh", 1);
  ASSERT_TRUE(file->sync());
  auto reopened = KvsFile::open(savePath());
  EXPECT_THAT(reopened->keys(), ElementsAre("fresh"));
  EXPECT_EQ(readBytes(aside), c.bytes);
  // Still the one warning from the first open: neither the sync nor reading the new file added
  // another.
  EXPECT_EQ(warnings.size(), 1u);
}

// Here there is no file to move, so the problem is thrown to the caller, with the name given to
// readBytes() in the place of a path.
TEST_P(KvsUnreadableFileTest, AsBytesInMemoryIsRefusedNamingTheSourceAndTheProblem) {
  const CorruptCase& c = GetParam();
  // A problem ending "...)" shows where a cut preview meets the bracket closing the warning's
  // reason; the error has no bracket.
  std::string problem = c.problem;
  // For LongValueOfTheWrongKind this turns "...15,1...)" into "...15,1...", which both messages
  // contain.
  if (problem.ends_with("...)")) problem.pop_back();
  try {
    KvsFile::readBytes(c.bytes, "cloud copy");
    // Without this a readBytes() that accepted the damaged bytes would pass, as the checks stand
    // in the catch block.
    ADD_FAILURE() << "taken";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), testing::StartsWith("save data \"cloud copy\" is unusable: "));
    EXPECT_THAT(e.what(), HasSubstr(problem));
  }
}

INSTANTIATE_TEST_SUITE_P(CorruptKinds, KvsUnreadableFileTest, testing::ValuesIn(kCorruptCases),
                         [](const testing::TestParamInfo<CorruptCase>& info) { return info.param.name; });

// These kinds must be recognised before a read: with no writer, opening a FIFO for reading
// normally blocks, and /dev/zero never ends. Either would hang the test instead of failing it.
TEST_F(KvsFileTest, WhatIsNoRegularFileIsMovedAsideWithoutBeingRead) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below may capture nothing. It returns void because
    // ASSERT_EQ, used for the FIFO, needs a function without a result.
    void (*make)(const std::filesystem::path&);
    const char* problem;
  };
  for (const Case& c : {
           Case{"fifo", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                "not a regular file (a FIFO)"},
           Case{"endless", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
                "not a regular file (a device)"},
           Case{"folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
                "not a regular file (a folder)"},
       }) {
    // `warnings` is shared by the three rounds; clearing it lets each round expect exactly one.
    warnings.clear();
    const std::filesystem::path path = folder / c.name;
    c.make(path);
    auto file = KvsFile::open(path);
    EXPECT_EQ(file->size(), 0) << c.name;
    ASSERT_EQ(warnings.size(), 1u) << c.name;
    EXPECT_THAT(warnings[0], HasSubstr(c.problem));
    EXPECT_THAT(warnings[0], HasSubstr("moved it to"));
    // symlink_status looks at the link itself. Following it would ask about /dev/zero rather than
    // about the name that should be gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path))) << c.name;
    // With the odd file out of the way, the same path can be synced as usual.
    EXPECT_TRUE(file->sync()) << c.name;
  }
}

// Opening a socket by path fails with the system error quoted below. A failed open says nothing
// about the contents, so unlike damaged data the file stays in place, and the object remembers not
// to write over it.
TEST_F(KvsFileTest, AFileTheSystemWillNotOpenIsLeftAloneAndNeverSavedOver) {
  const std::filesystem::path path = folder / "socket";
  testing_support::makeSocketFile(path);

  auto file = KvsFile::open(path);
  EXPECT_EQ(file->size(), 0);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("could not be read (cannot open it: No such device or address)"));
  EXPECT_THAT(warnings[0], HasSubstr("will not be saved over"));
  file->saveInt("coin", 0);
  // The cache began empty because nothing could be read, so writing it would replace unknown
  // contents with just "coin".
  EXPECT_FALSE(file->sync());
  EXPECT_EQ(warnings.size(), 1u) << "opening said so once";
  EXPECT_EQ(std::filesystem::status(path).type(), std::filesystem::file_type::socket);
  EXPECT_EQ(folderListing(), std::vector<std::string>{"socket"}) << "nothing set aside, no temporary file left";
}

TEST_F(KvsFileTest, AReadableFileWithoutPermissionKeepsItsValuesOnDisk) {
  auto original = KvsFile::open(savePath());
  original->saveInt("coin", 1234);
  ASSERT_TRUE(original->sync());
  std::filesystem::permissions(savePath(), std::filesystem::perms::none);
  // Open to all, so that only the file's own permission keeps the player out, and a sync could
  // replace it.
  std::filesystem::permissions(folder, std::filesystem::perms::all);
  // The lambda reports by text because a check made in there would not reach this test's result. A
  // sync that succeeded would add ", synced" and so fail the comparison with "no coins".
  const auto said = testing_support::runUnprivileged([&] {
    auto file = KvsFile::open(savePath());
    return std::string(file->loadInt("coin") ? "read the coins" : "no coins") + (file->sync() ? ", synced" : "");
  });
  // An empty result means the lambda could not run without root, and with root the permission bits
  // would not have kept it from the file.
  if (!said) GTEST_SKIP() << "cannot give up root to be refused the file";
  EXPECT_EQ(*said, "no coins");
  // The file's permission bits are still cleared, so this read relies on the test process itself
  // having root.
  EXPECT_EQ(KvsFile::open(savePath())->loadInt("coin"), 1234);
}

// Builds the name that open() would choose at the given second. It uses local time because the
// clash is arranged in advance: with another zone the names would not meet and no suffix would be
// needed.
std::string asideNameAt(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[64];
  std::strftime(text, sizeof text, "save.json.corrupt-%Y%m%dT%H%M%S", &local);
  return text;
}

TEST_F(KvsFileTest, MovingAsideNeverReplacesAnEarlierCorruptFile) {
  // Both this second and the next are taken, in case the clock ticks before open() looks.
  std::time_t now = std::time(nullptr);
  std::vector<std::string> taken = {asideNameAt(now), asideNameAt(now + 1)};
  // The contents differ by name, so an overwritten file and two swapped ones would both be
  // noticed.
  for (const std::string& name : taken) writeBytes(folder / name, "earlier " + name);
  writeBytes(savePath(), "not json");

  // The returned object is dropped; what matters is the move that happens while opening.
  KvsFile::open(savePath());

  for (const std::string& name : taken) EXPECT_EQ(readBytes(folder / name), "earlier " + name);
  std::vector<std::string> listing = folderListing();
  // Two earlier files and the new one. save.json is no longer among them, as it was renamed, not
  // copied.
  ASSERT_EQ(listing.size(), 3u);
  std::vector<std::string> added;
  // set_difference needs sorted input. The taken names are in order because they run from year to
  // second with leading zeros, so text order follows time.
  std::set_difference(listing.begin(), listing.end(), taken.begin(), taken.end(), std::back_inserter(added));
  ASSERT_EQ(added.size(), 1u);
  // The first name that is taken gets "-2", with the number counting the plain name as one.
  EXPECT_TRUE(added[0] == taken[0] + "-2" || added[0] == taken[1] + "-2") << added[0];
  EXPECT_EQ(readBytes(folder / added[0]), "not json");
}

// ---- text forms for the support tools

TEST_F(KvsFileTest, EntriesPrintAsTabSeparatedLinesThatParseBack) {
  auto file = KvsFile::open(savePath());
  file->saveInt("diamond", 5);
  file->saveIntArray("1", {-1, -1});
  file->saveIntArray("none", {});
  file->saveFloatArray("speed", {0.3f, 0.0f});
  file->saveFloatArray("tricky", kTrickyFloats);
  file->saveDateTime("reward_date_coin", dateTime("2026-12-23T07:54:00.123456"));

  std::vector<std::string> lines;
  for (const Entry& entry : file->entries()) {
    lines.push_back(entry.key + "\t" + typeName(typeOf(entry.value)) + "\t" + valueText(entry.value));
    // The type's name travels beside the text because the text alone is ambiguous: "[]" could be
    // an empty int[] or float[].
    Value parsed = parseValue(typeName(typeOf(entry.value)), valueText(entry.value));
    EXPECT_EQ(parsed, entry.value) << lines.back();
    // As with the file, equality would miss a zero that lost its sign in the text.
    if (auto* floats = std::get_if<std::vector<float>>(&parsed)) {
      EXPECT_EQ(bitsOf(*floats), bitsOf(std::get<std::vector<float>>(entry.value)));
    }
  }
  EXPECT_EQ(lines[0], "diamond\tint\t5");
  EXPECT_EQ(lines[1], "1\tint[]\t[-1, -1]");
  EXPECT_EQ(lines[2], "none\tint[]\t[]");
  EXPECT_EQ(lines[3], "speed\tfloat[]\t[0.3, 0]");
  EXPECT_EQ(lines[5], "reward_date_coin\tdatetime\t2026-12-23T07:54:00.123456");
}

TEST(SaveValueTextTest, ParsesLooseButValidInput) {
  EXPECT_EQ(parseValue("int", "-2147483648"), Value(std::numeric_limits<int32_t>::min()));
  EXPECT_EQ(parseValue("int[]", " [1,2 ,3] "), Value(std::vector<int32_t>{1, 2, 3}));
  // 1e-45 rounds to the smallest float above zero, about 1.4e-45, and is taken. The 1e-50 in the
  // next test would round to zero and is refused.
  EXPECT_EQ(parseValue("float[]", "[1, -2.5e3,1e-45]"), Value(std::vector<float>{1.0f, -2500.0f, 1e-45f}));
  EXPECT_EQ(parseValue("int[]", "[ ]"), Value(std::vector<int32_t>{}));
  // The fraction may be left out and then counts as zero microseconds.
  EXPECT_EQ(parseValue("datetime", "2026-12-23T07:54:00"), Value(dateTime("2026-12-23T07:54:00.000000")));
}

TEST(SaveValueTextTest, RejectsBadInputNamingTheProblem) {
  struct Case {
    const char* type;
    const char* text;
    const char* message;
  };
  // Elements are counted from 0, so the x in "[1, x]" is at element 1, and so are the gaps in
  // "[1,,2]" and "[1, ]". Forms that C's own number parsing would take, such as "+5", "nan" and
  // "0x1p3", are refused, and a datetime is given without the quotes it has in JSON.
  const Case cases[] = {
      {"string", "x", R"(unknown type "string"; the types are int, int[], float[] and datetime)"},
      {"Int", "5", R"(unknown type "Int")"},
      {"int", "", R"(invalid int value "": expected an integer from -2147483648 to 2147483647, found "")"},
      {"int", "abc", R"(invalid int value "abc": expected an integer)"},
      {"int", "5 6", R"(found "5 6")"},
      {"int", "+5", "expected an integer"},
      {"int", "2147483648", R"(expected an integer from -2147483648 to 2147483647, found "2147483648")"},
      {"int", "-2147483649", "expected an integer"},
      {"int", "1.5", "expected an integer"},
      {"int", "[1]", "expected an integer"},
      {"int[]", "5", R"(invalid int[] value "5": expected a list in brackets, like [1, 2])"},
      {"int[]", "[1, 2", "expected a list in brackets"},
      {"int[]", "[1, x]", R"(at element 1: expected an integer from -2147483648 to 2147483647, found "x")"},
      {"int[]", "[1,,2]", "at element 1: expected an integer"},
      {"int[]", "[1, 2.5]", "at element 1: expected an integer"},
      {"int[]", "[1, ]", "at element 1"},
      {"float[]", "[0.5, 1e39]", R"(at element 1: expected a number within float range, found "1e39")"},
      {"float[]", "[1e-50]", "at element 0: expected a number within float range"},
      {"float[]", "[nan]", "at element 0: expected a number within float range"},
      {"float[]", "[-inf]", "at element 0"},
      {"float[]", "[\"1\"]", "at element 0"},
      {"float[]", "[0x1p3]", "at element 0"},
      {"datetime", "2026-02-30T00:00:00", R"(invalid datetime value "2026-02-30T00:00:00": expected a date-time)"},
      {"datetime", "\"2026-12-23T07:54:00\"", "expected a date-time"},
  };
  for (const Case& c : cases) {
    // Adds the type and text to a failure, as the loop runs all cases inside one test.
    SCOPED_TRACE(std::string(c.type) + " " + c.text);
    try {
      parseValue(c.type, c.text);
      // Reached when nothing was thrown. An exception other than invalid_argument is not caught
      // below and fails the test too.
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.message));
    }
  }
}

}  // namespace
}  // namespace topple::save
