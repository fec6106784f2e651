#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/ads/ad_client.h"
#include "platform/ads/ad_event_queue.h"
#include "platform/engine/random.h"

namespace topple::ads {

struct SimulationSettings {
  double loadDelaySeconds = 0.0;  // from a load request to its outcome
  double failureRate = 0.0;       // 0..1, the share of loads that fail
  double showSeconds = 0.0;       // how long a shown advert holds the screen
  std::uint64_t seed = 1;         // which loads fail, the same on every run with this seed
  // How long a shown advert holds the screen when it is drawn on one (showOnScreen).
  double screenShowSeconds = 0.0;
};

// The embedded ad network: one slot per advert kind, each empty, loading, ready or showing.
// A load request on an empty slot finishes loadDelaySeconds later, failing (load-failed event,
// empty again) at failureRate as drawn from its own seeded source, else ready. Showing a ready
// advert holds it for showSeconds, then reports rewarded (videos only) and closed and empties the
// slot. Requests the slot's state does not allow do nothing: loading while loading, ready or
// showing, and showing what is not ready. Time moves only through advance, and events wait in
// the queue until deliverEvents, so no call reports anything from inside itself.
//
// Once a screen shows the adverts (showOnScreen: the window's overlay), a show lasts
// screenShowSeconds and the viewer has a say: an interstitial stays up after its time until the
// viewer closes it (its closed event then), and a rewarded video closed before its end reports
// only closed, without the reward.
class SimulatedAdNetwork final : public AdClient {
 public:
  enum class State { Empty, Loading, Ready, Showing };

  explicit SimulatedAdNetwork(SimulationSettings settings);

  void addInterstitialEventHandler(AdEventHandler handler) override;
  void addRewardedVideoEventHandler(AdEventHandler handler) override;
  // The simulation needs nothing set up; loads work before it too.
  void initialize(const AdProperties&) override {}
  void loadInterstitial(const std::string& unitId) override { load(slot(AdKind::Interstitial), unitId); }
  bool isInterstitialReady() const override { return state(AdKind::Interstitial) == State::Ready; }
  void showInterstitial() override { show(slot(AdKind::Interstitial)); }
  void loadRewardedVideo(const std::string& unitId) override { load(slot(AdKind::RewardedVideo), unitId); }
  bool isRewardedVideoReady() const override { return state(AdKind::RewardedVideo) == State::Ready; }
  void showRewardedVideo() override { show(slot(AdKind::RewardedVideo)); }

  // Moves the simulation on by real seconds and queues what finished, what finished sooner first.
  void advance(double seconds);
  void deliverEvents() { events_.deliver(); }

  // From now on every show is drawn on a screen and lasts screenShowSeconds.
  void showOnScreen() { onScreen_ = true; }
  bool onScreen() const { return onScreen_; }
  // The viewer closes the showing advert: an interstitial whose time is over, or a rewarded video
  // before its end (no reward). Anything else does nothing.
  void close(AdKind kind);

  State state(AdKind kind) const { return slot(kind).state; }
  // Seconds left of a showing advert's time; 0 once it is over, or when none is showing.
  double showRemaining(AdKind kind) const;
  // The unit the slot's advert was loaded for; empty while the slot is.
  const std::string& unitId(AdKind kind) const { return slot(kind).unitId; }

 private:
  struct Slot {
    AdKind kind;
    State state = State::Empty;
    std::string unitId;
    double remaining = 0.0;  // until the load or the show finishes

    void empty() {
      state = State::Empty;
      unitId.clear();
      remaining = 0.0;
    }
  };

  Slot& slot(AdKind kind) { return slots_[static_cast<std::size_t>(kind)]; }
  const Slot& slot(AdKind kind) const { return slots_[static_cast<std::size_t>(kind)]; }
  void load(Slot& slot, const std::string& unitId);
  void show(Slot& slot);
  void finishLoad(Slot& slot);
  void finishShow(Slot& slot);
  bool drawLoadFailure();
  bool waitsForViewer(const Slot& slot) const { return onScreen_ && slot.kind == AdKind::Interstitial; }

  SimulationSettings settings_;
  bool onScreen_ = false;
  Random random_;
  std::array<Slot, 2> slots_{Slot{AdKind::Interstitial, State::Empty, {}, 0.0},
                             Slot{AdKind::RewardedVideo, State::Empty, {}, 0.0}};
  AdEventQueue events_;
};

}  // namespace topple::ads
