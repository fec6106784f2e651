#include "platform/save/save_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/save/held_save_writer.h"
#include "platform/save/kvs_file.h"
#include "platform/save/save_test_fixture.h"

namespace topple::save {
namespace {

using testing::HasSubstr;

class SaveWriterTest : public SaveFolderTest {
 protected:
  // What the file on disk holds now, read past the writer.
  std::optional<int32_t> coinOnDisk(const std::filesystem::path& path) const {
    if (!std::filesystem::exists(path)) return std::nullopt;
    for (const Entry& entry : KvsFile::readBytes(readBytes(path), path.string()))
      if (entry.key == "coin") return std::get<int32_t>(entry.value);
    return std::nullopt;
  }

  std::vector<std::string> warningsBesidesTheBlocker() const {
    std::vector<std::string> rest;
    std::copy_if(warnings.begin(), warnings.end(), std::back_inserter(rest),
                 [](const std::string& warning) { return !HeldSaveWriter::isAboutTheBlocker(warning); });
    return rest;
  }
};

// Opening a file (a new scene's store) and reading one (the support tools) take the bytes of a
// write that has not happened yet, whichever way the path is spelt.
TEST_F(SaveWriterTest, ReadersSeeTheBytesOfAWriteStillWaiting) {
  auto file = KvsFile::open(savePath());
  file->saveInt("coin", 1);
  ASSERT_TRUE(file->sync());
  HeldSaveWriter held(folder);
  ASSERT_TRUE(held.held());

  file->saveInt("coin", 2);
  file->syncLater();
  ASSERT_EQ(coinOnDisk(savePath()), 1) << "the write should still be waiting behind the held one";
  EXPECT_EQ(KvsFile::open(savePath())->loadInt("coin"), 2);
  EXPECT_EQ(KvsFile::open(folder / "." / "save.json")->loadInt("coin"), 2);
  EXPECT_EQ(KvsFile::read(savePath()), file->entries());

  held.release();
  EXPECT_FALSE(SaveWriter::shared().waitForAll()) << "the held write fails";
  EXPECT_EQ(coinOnDisk(savePath()), 2);
  EXPECT_TRUE(warningsBesidesTheBlocker().empty()) << warningsBesidesTheBlocker().front();
}

// Bytes handed over again replace those still waiting, and a write on the calling thread drops a
// waiting one: in both the file ends with the newer values, never overwritten by the older.
TEST_F(SaveWriterTest, ANewerWriteReplacesAWaitingOlderOne) {
  struct Case {
    const char* how;
    std::function<void(KvsFile&)> syncNewer;
    bool onDiskAtOnce;
  };
  const Case cases[] = {
      {"handed over", [](KvsFile& file) { file.syncLater(); }, false},
      {"written now", [](KvsFile& file) { EXPECT_TRUE(file.sync()); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    std::filesystem::remove(savePath());
    HeldSaveWriter held(folder);
    ASSERT_TRUE(held.held());
    auto file = KvsFile::open(savePath());
    file->saveInt("coin", 1);
    file->syncLater();
    file->saveInt("coin", 2);
    c.syncNewer(*file);
    EXPECT_EQ(coinOnDisk(savePath()), c.onDiskAtOnce ? std::optional(2) : std::nullopt);
    EXPECT_EQ(KvsFile::open(savePath())->loadInt("coin"), 2);

    held.release();
    SaveWriter::shared().waitForAll();
    EXPECT_EQ(coinOnDisk(savePath()), 2);
    EXPECT_THAT(folderListing(), testing::ElementsAre("save.json"));
  }
  EXPECT_TRUE(warningsBesidesTheBlocker().empty()) << warningsBesidesTheBlocker().front();
}

// A write that fails on the writer's thread is logged on the caller's, its values stay for the
// readers, and the next sync writes them even though nothing changed since.
TEST_F(SaveWriterTest, AFailedWriteIsReportedKeptAndWrittenAtTheNextSync) {
  const std::filesystem::path path = folder / "later" / "save.json";
  auto file = KvsFile::open(path);
  file->saveInt("coin", 3);
  file->syncLater();
  EXPECT_FALSE(SaveWriter::shared().waitForAll());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("could not save \"" + path.string() + "\""));
  EXPECT_THAT(warnings[0], HasSubstr("No such file or directory"));
  EXPECT_EQ(KvsFile::open(path)->loadInt("coin"), 3) << "a new store still finds the value";

  std::filesystem::create_directory(folder / "later");
  file->syncLater();
  EXPECT_TRUE(SaveWriter::shared().waitForAll());
  EXPECT_EQ(coinOnDisk(path), 3);
  EXPECT_EQ(warnings.size(), 1u) << warnings.back();
}

}  // namespace
}  // namespace topple::save
