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
};

// The embedded ad network: one slot per advert kind, each empty, loading, ready or showing.
// A load request on an empty slot finishes loadDelaySeconds later, failing (load-failed event,
// empty again) at failureRate as drawn from its own seeded source, else ready. Showing a ready
// advert holds it for showSeconds, then reports rewarded (videos only) and closed and empties the
// slot. Requests the slot's state does not allow do nothing: loading while loading, ready or
// showing, and showing what is not ready. Time moves only through advance, and events wait in
// the queue until deliverEvents, so no call reports anything from inside itself.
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

  State state(AdKind kind) const { return slot(kind).state; }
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

  SimulationSettings settings_;
  Random random_;
  std::array<Slot, 2> slots_{Slot{AdKind::Interstitial, State::Empty, {}, 0.0},
                             Slot{AdKind::RewardedVideo, State::Empty, {}, 0.0}};
  AdEventQueue events_;
};

}  // namespace topple::ads
