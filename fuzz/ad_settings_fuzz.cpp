// The advertising settings reader on any bytes: settings it takes, or its named faults.
#include "fuzz/fuzz_file.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/ad_settings_error.h"

using namespace topple;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = fuzz::scratchFolder() / "ads.json";
  fuzz::writeInput(path, data, size);
  try {
    ads::loadAdSettings(path);
  } catch (const ads::AdSettingsError&) {
  }
  return 0;
}
