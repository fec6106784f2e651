// The scene loader on any bytes, as a scene of the real content folder with its tags and
// templates: it builds (as topple check builds, without running it), or names its faults.
#include <memory>
#include <string_view>

#include "platform/base/log.h"
#include "platform/engine/asset_library.h"
#include "platform/engine/content_error.h"
#include "platform/engine/engine.h"

using namespace topple;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const log::Sink previous = log::setSink([](log::Level, std::string_view) {});
  // A fresh engine and library for each input, so that no input depends on the ones before it.
  Engine scratch;
  scratch.setContent(std::make_unique<AssetLibrary>(TOPPLE_SOURCE_DIR "/assets"));
  AssetLibrary& library = static_cast<AssetLibrary&>(*scratch.content());
  try {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (SceneObject* root : library.buildSceneFromBytes(scratch, bytes, "scenes/fuzz.json"))
      scratch.discardStaged(root);
  } catch (const ContentError&) {
  }
  return 0;
}
