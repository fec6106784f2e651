#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <random>
#include <regex>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/base/bounded_file.h"
#include "platform/save/kvs_file.h"
#include "platform/save/save_test_fixture.h"
#include "platform/save/save_writer.h"
#include "support/unprivileged.h"

namespace topple::save {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using KvsFileSyncTest = SaveFolderTest;

// Root may write anywhere, so the child that syncs gives up root before it tries.
TEST_F(KvsFileSyncTest, UnwritableFolderKeepsTheOldFileAndSaysWhy) {
  auto file = KvsFile::open(savePath());
  file->saveInt("old", 1);
  ASSERT_TRUE(file->sync());
  std::string before = readBytes(savePath());
  file->saveInt("new", 2);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                           std::filesystem::perms::others_read | std::filesystem::perms::others_exec);

  const auto logged = testing_support::runUnprivileged([&] {
    std::string said = file->sync() ? "saved\n" : "";
    for (const std::string& warning : warnings) said += warning + "\n";
    return said;
  });
  if (!logged) GTEST_SKIP() << "cannot drop root to make the folder unwritable";

  EXPECT_THAT(*logged, testing::Not(HasSubstr("saved"))) << "sync did not report the failure";
  EXPECT_EQ(std::count(logged->begin(), logged->end(), '\n'), 1) << *logged;
  EXPECT_THAT(*logged, HasSubstr("\"" + savePath().string() + "\""));
  EXPECT_THAT(*logged, HasSubstr("Permission denied"));
  EXPECT_EQ(readBytes(savePath()), before);
  EXPECT_THAT(folderListing(), ElementsAre("save.json"));
}

TEST_F(KvsFileSyncTest, MissingFolderFailsWithoutCreatingAnything) {
  auto file = KvsFile::open(folder / "gone" / "save.json");
  file->saveInt("a", 1);
  EXPECT_FALSE(file->sync());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr((folder / "gone" / "save.json").string()));
  EXPECT_THAT(warnings[0], HasSubstr("No such file or directory"));
  EXPECT_TRUE(folderListing().empty());
}

// A file the reader takes is rewritten as one it takes too, however its layout grew the bytes;
// a cache too large for any layout is not written at all.
TEST_F(KvsFileSyncTest, TheWriterNeverWritesWhatTheReaderRefuses) {
  auto file = KvsFile::open(savePath());
  file->saveInt("coin", 1234);
  file->saveIntArray("marks", {0});
  ASSERT_TRUE(file->sync());
  // About 4 MB as written here; two-space indents would make it 22 MB.
  auto document = nlohmann::json::parse(readBytes(savePath()));
  document["entries"][1]["value"] = std::vector<int>(2'000'000, 0);
  writeBytes(savePath(), document.dump());
  ASSERT_LT(std::filesystem::file_size(savePath()), maxReadableFileBytes / 2);

  EXPECT_TRUE(KvsFile::open(savePath())->sync());
  EXPECT_LE(std::filesystem::file_size(savePath()), maxReadableFileBytes);
  auto reopened = KvsFile::open(savePath());
  EXPECT_EQ(reopened->loadInt("coin"), 1234);
  EXPECT_TRUE(warnings.empty()) << warnings.front();

  const std::string before = readBytes(savePath());
  reopened->saveIntArray("marks", std::vector<int>(maxReadableFileBytes / 2, 0));
  EXPECT_FALSE(reopened->sync());
  EXPECT_FALSE(reopened->sync());
  ASSERT_EQ(warnings.size(), 1u) << "one warning, not one a sync";
  EXPECT_THAT(warnings[0], HasSubstr("longer than the 16777216 bytes a save file may have"));
  EXPECT_THAT(warnings[0], HasSubstr("the file on disk is unchanged"));
  EXPECT_EQ(readBytes(savePath()), before);
  EXPECT_THAT(folderListing(), ElementsAre("save.json"));
  reopened->saveIntArray("marks", {1});
  EXPECT_TRUE(reopened->sync()) << "a cache that fits again is written";
  EXPECT_EQ(KvsFile::open(savePath())->loadIntArray("marks"), std::vector<int>{1});
}

ino_t inodeOf(const std::filesystem::path& path) {
  struct ::stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// Every scene load syncs all seven of the game's files: one that already holds the cache is left
// alone (a write replaces the file, so its inode tells), one changed behind the cache is written.
TEST_F(KvsFileSyncTest, ASyncOfWhatTheFileHoldsLeavesItAlone) {
  auto file = KvsFile::open(savePath());
  file->saveInt("coin", 1);
  ASSERT_TRUE(file->sync());
  const ino_t written = inodeOf(savePath());
  EXPECT_TRUE(file->sync());
  EXPECT_EQ(inodeOf(savePath()), written) << "unchanged since its own write";
  EXPECT_TRUE(KvsFile::open(savePath())->sync());
  EXPECT_EQ(inodeOf(savePath()), written) << "unchanged since it was read";

  file->saveInt("coin", 2);
  EXPECT_TRUE(file->sync());
  EXPECT_NE(inodeOf(savePath()), written) << "a changed value is written";
  const std::string current = readBytes(savePath());
  writeBytes(savePath(), "{}");
  EXPECT_TRUE(file->sync());
  EXPECT_EQ(readBytes(savePath()), current) << "a file changed behind the cache is written again";
  std::filesystem::remove(savePath());
  EXPECT_TRUE(file->sync());
  EXPECT_EQ(readBytes(savePath()), current) << "so is one removed";
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Two contents with the same keys in the same order but of different types and lengths, so that
// any mix of the two on disk fails to parse or matches neither.
void fill(KvsFile& file, int variant) {
  constexpr int kKeys = 10000;
  for (int i = 0; i < kKeys; ++i) {
    std::string key = "key_" + std::to_string(i);
    if (variant == 0) file.saveIntArray(key, {i});
    else file.saveFloatArray(key, {i + 0.25f, -static_cast<float>(i), 1e-8f, 0.3f});
  }
}

bool onlySaveAndTempFiles(const std::vector<std::string>& names) {
  std::regex temp(R"(save\.json\.tmp-\d+)");
  return std::all_of(names.begin(), names.end(),
                     [&](const std::string& name) { return name == "save.json" || std::regex_match(name, temp); });
}

// A sync is writing while its temporary file exists, or while the save file has neither
// complete size, which only a write in place would show.
struct WriteWatch {
  std::filesystem::path save;
  std::filesystem::path temp;
  std::uintmax_t sizes[2];

  bool writing() const {
    std::error_code error;
    if (std::filesystem::exists(temp, error)) return true;
    std::uintmax_t size = std::filesystem::file_size(save, error);
    return !error && size != sizes[0] && size != sizes[1];
  }

  // Returns once the n-th write since the call has begun.
  void waitForWrite(int writes) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool wasWriting = false;
    while (writes > 0 && std::chrono::steady_clock::now() < deadline) {
      bool isWriting = writing();
      if (isWriting && !wasWriting) --writes;
      wasWriting = isWriting;
    }
  }
};

// How the child writes: by sync on its own thread, or through a save writer's thread (one of the
// child's own: the shared writer's thread, if the parent started one, does not live on in a fork).
enum class Writing { OnTheCallingThread, OnTheWritersThread };

void syncInTurnUntilKilled(Writing writing, KvsFile& first, KvsFile& second) {
  if (writing == Writing::OnTheCallingThread) {
    while (first.sync() && second.sync()) {
    }
    return;
  }
  SaveWriter writer;
  const std::string firstBytes = *KvsFile::fileBytes(first.entries());
  const std::string secondBytes = *KvsFile::fileBytes(second.entries());
  for (;;) {
    writer.write(first.path(), firstBytes);
    if (!writer.waitForAll()) return;
    writer.write(second.path(), secondBytes);
    if (!writer.waitForAll()) return;
  }
}

class KilledWhileSyncingTest : public SaveFolderTest, public testing::WithParamInterface<Writing> {};

// The child syncs the two contents in turn; the parent kills it as the n-th sync starts writing
// or a varied time after, so that the kill lands during the write, the flush, the rename or the
// next sync's preparation.
TEST_P(KilledWhileSyncingTest, LeavesTheOldOrTheNewFile) {
  auto contentA = KvsFile::open(savePath());
  fill(*contentA, 0);
  auto contentB = KvsFile::open(savePath());
  fill(*contentB, 1);
  auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(contentB->sync());
  std::uintmax_t sizeB = std::filesystem::file_size(savePath());
  ASSERT_TRUE(contentA->sync());
  std::uintmax_t sizeA = std::filesystem::file_size(savePath());
  auto pairMicros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);

  std::mt19937 random(20261223);
  std::uniform_real_distribution<double> logDelay(std::log(10.0), std::log(static_cast<double>(pairMicros.count())));
  int seen[2] = {0, 0};
  int roundsWithTempLeft = 0;
  constexpr int kRounds = 12;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeEnds[0]);
      (void)!::write(pipeEnds[1], "x", 1);
      syncInTurnUntilKilled(GetParam(), *contentB, *contentA);
      ::_exit(1);
    }
    ::close(pipeEnds[1]);
    char ready;
    ASSERT_EQ(::read(pipeEnds[0], &ready, 1), 1);
    ::close(pipeEnds[0]);
    WriteWatch watch{savePath(), savePath().string() + ".tmp-" + std::to_string(child), {sizeA, sizeB}};
    watch.waitForWrite(1 + round % 2);
    // The first two rounds kill at once, in the middle of a sync of B and of A.
    if (round >= 2) std::this_thread::sleep_for(std::chrono::microseconds(std::lround(std::exp(logDelay(random)))));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped syncing by itself";

    auto reopened = KvsFile::open(savePath());
    ASSERT_TRUE(warnings.empty()) << warnings.front();
    bool isA = reopened->entries() == contentA->entries();
    bool isB = reopened->entries() == contentB->entries();
    ASSERT_TRUE(isA || isB) << "the file holds neither content";
    ++seen[isA ? 0 : 1];
    roundsWithTempLeft += std::filesystem::exists(watch.temp);
    EXPECT_TRUE(onlySaveAndTempFiles(folderListing()));
  }
  // Without these the kills could all have missed the moments that matter.
  EXPECT_GT(roundsWithTempLeft, 0) << "no kill landed while a temporary file was being written";
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
}

INSTANTIATE_TEST_SUITE_P(Writing, KilledWhileSyncingTest,
                         testing::Values(Writing::OnTheCallingThread, Writing::OnTheWritersThread),
                         [](const testing::TestParamInfo<Writing>& info) {
                           return info.param == Writing::OnTheCallingThread ? "OnTheCallingThread"
                                                                            : "OnTheWritersThread";
                         });

}  // namespace
}  // namespace topple::save
