#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/ads/simulated_ad_network.h"

namespace topple::ads {

// The ids the game gives the ad network: the app's and one advert unit per kind.
struct AdIds {
  std::string appId;
  std::string interstitialId;
  std::string videoId;
};

struct AdSettings {
  AdIds ids;
  SimulationSettings simulation;
};

// Reads the settings file (assets/ads.json, format in docs/ads.md), every key required, then
// lets the environment override: TOPPLE_AD_APP_ID, TOPPLE_AD_INTERSTITIAL_ID, TOPPLE_AD_VIDEO_ID,
// TOPPLE_AD_LOAD_DELAY, TOPPLE_AD_FAILURE_RATE, TOPPLE_AD_SHOW_SECONDS,
// TOPPLE_AD_SCREEN_SHOW_SECONDS. Throws AdSettingsError
// with every fault of the file and of the variables that are set.
AdSettings loadAdSettings(const std::filesystem::path& file);
// The same from a settings file's bytes held in memory; faults name `sourceName` where
// loadAdSettings names the file.
AdSettings adSettingsFromBytes(std::string_view bytes, const std::string& sourceName);

}  // namespace topple::ads
