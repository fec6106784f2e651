// The scene and resource loader on any bytes, as the one scene of a content folder that holds
// the real tags and templates: it builds (as topple check builds, without running it), or names
// its faults.

#include "fuzz/fuzz_file.h"
#include "platform/base/log.h"
#include "platform/engine/asset_library.h"
#include "platform/engine/content_error.h"

using namespace topple;

namespace {

std::filesystem::path contentFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path root = fuzz::scratchFolder() / "content";
    const std::filesystem::path assets = TOPPLE_SOURCE_DIR "/assets";
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::copy(assets / "tags.json", root / "tags.json");
    std::filesystem::copy(assets / "resources", root / "resources", std::filesystem::copy_options::recursive);
    std::ofstream(root / "build.json") << R"({"scenes": ["scenes/fuzz.json"]})";
    return root;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const log::Sink previous = log::setSink([](log::Level, std::string_view) {});
  const std::filesystem::path root = contentFolder();
  fuzz::writeInput(root / "scenes/fuzz.json", data, size);
  try {
    AssetLibrary(root).checkAll();
  } catch (const ContentError&) {
  }
  return 0;
}
