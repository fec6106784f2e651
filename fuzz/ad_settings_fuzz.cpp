// The advertising settings reader on any bytes: settings it takes, or its named faults.
#include <string_view>

#include "platform/ads/ad_settings.h"
#include "platform/ads/ad_settings_error.h"

using namespace topple;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    ads::adSettingsFromBytes(std::string_view(reinterpret_cast<const char*>(data), size), "fuzzed ads.json");
  } catch (const ads::AdSettingsError&) {
  }
  return 0;
}
