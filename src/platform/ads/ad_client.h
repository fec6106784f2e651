#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/ads/ad_properties.h"

namespace topple::ads {

// Called with each event of one advert kind: the event's name (one of AdClient's event names)
// and a message for people, which the game does not read.
using AdEventHandler = std::function<void(const std::string& eventName, const std::string& message)>;

// The advertising client the game talks to: interstitials and rewarded videos, each loaded by
// unit id, asked whether one is ready and shown. Outcomes arrive as events, on the frame thread
// and never from inside these calls (see AdService). The shared instance is the AdService's.
class AdClient {
 public:
  // A load did not produce an advert; nothing is ready.
  static constexpr std::string_view loadFailedEvent = "AdLoadFailed";
  // A shown advert left the screen; nothing is ready until the next load.
  static constexpr std::string_view closedEvent = "AdClosed";
  // A rewarded video was watched to the end; comes before its closedEvent.
  static constexpr std::string_view rewardedEvent = "AdRewarded";

  virtual ~AdClient() = default;

  // Every handler added for a kind hears every event of that kind, in the order they were added.
  virtual void addInterstitialEventHandler(AdEventHandler handler) = 0;
  virtual void addRewardedVideoEventHandler(AdEventHandler handler) = 0;
  virtual void initialize(const AdProperties& properties) = 0;

  virtual void loadInterstitial(const std::string& unitId) = 0;
  virtual bool isInterstitialReady() const = 0;
  // Does nothing unless an interstitial is ready.
  virtual void showInterstitial() = 0;

  virtual void loadRewardedVideo(const std::string& unitId) = 0;
  virtual bool isRewardedVideoReady() const = 0;
  // Does nothing unless a rewarded video is ready.
  virtual void showRewardedVideo() = 0;
};

}  // namespace topple::ads
