#pragma once

#include <string>
#include <vector>

#include "platform/ads/ad_client.h"

namespace topple::testing_support {

// An advertising client that writes down the video calls; a video is ready when the test says so.
class VideoClient final : public ads::AdClient {
 public:
  std::vector<std::string> calls;
  bool videoReady = true;

  void addInterstitialEventHandler(ads::AdEventHandler) override {}
  void addRewardedVideoEventHandler(ads::AdEventHandler) override {}
  void initialize(const ads::AdProperties&) override {}
  void loadInterstitial(const std::string&) override {}
  bool isInterstitialReady() const override { return false; }
  void showInterstitial() override {}
  void loadRewardedVideo(const std::string& unitId) override { calls.push_back("load " + unitId); }
  bool isRewardedVideoReady() const override { return videoReady; }
  void showRewardedVideo() override { calls.push_back("show"); }
};

}  // namespace topple::testing_support
