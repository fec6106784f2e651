/*
 * Gives each save test a temporary folder of its own and collects the warnings logged while the
 * test runs. SetUp makes the folder and then swaps the log sink; TearDown puts the old sink back
 * and deletes the folder. The helpers between them reach the files directly, not through the save
 * code.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/log.h"

namespace topple::save {

// A fresh folder for each test and the warnings logged while it runs.
class SaveFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "topple-save-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    previousSink_ = log::setSink([this](log::Level level, std::string_view message) {
      if (level == log::Level::Warning) warnings.emplace_back(message);
    });
  }

  void TearDown() override {
    // The sink set in SetUp captures this fixture, so it must be gone before the fixture is.
    log::setSink(std::move(previousSink_));
    // A folder without write permission would keep remove_all from deleting its entries.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(folder);
  }

  std::filesystem::path savePath() const { return folder / "save.json"; }

  std::vector<std::string> folderListing() const {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder)) names.push_back(item.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  std::filesystem::path folder;
  std::vector<std::string> warnings;

 private:
  log::Sink previousSink_;
};

}  // namespace topple::save
