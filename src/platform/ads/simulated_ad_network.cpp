/*
 * Drives two independent advert slots through empty, loading, ready and showing. load and show
 * only set a slot's state and its countdown; advance runs the countdowns down and finishes what is
 * due, and close lets the viewer end a show early or after its time. Outcomes go into the event
 * queue, never straight to a handler.
 */
#include "platform/ads/simulated_ad_network.h"

#include <algorithm>

namespace topple::ads {

SimulatedAdNetwork::SimulatedAdNetwork(SimulationSettings settings) : settings_(settings), random_(settings.seed) {}

void SimulatedAdNetwork::addInterstitialEventHandler(AdEventHandler handler) {
  events_.addHandler(AdKind::Interstitial, std::move(handler));
}

void SimulatedAdNetwork::addRewardedVideoEventHandler(AdEventHandler handler) {
  events_.addHandler(AdKind::RewardedVideo, std::move(handler));
}

void SimulatedAdNetwork::load(Slot& slot, const std::string& unitId) {
  if (slot.state != State::Empty) return;
  slot.state = State::Loading;
  slot.unitId = unitId;
  slot.remaining = settings_.loadDelaySeconds;
}

void SimulatedAdNetwork::show(Slot& slot) {
  if (slot.state != State::Ready) return;
  slot.state = State::Showing;
  slot.remaining = onScreen_ ? settings_.screenShowSeconds : settings_.showSeconds;
}

void SimulatedAdNetwork::close(AdKind kind) {
  Slot& s = slot(kind);
  if (s.state != State::Showing || !onScreen_) return;
  // A rewarded video whose time is over has already closed itself.
  if (kind == AdKind::Interstitial && s.remaining > 0.0) return;
  // Pushed before the slot is emptied, since emptying clears the unit id the message uses.
  events_.push(kind, std::string(closedEvent), s.unitId + " closed by the viewer");
  s.empty();
}

double SimulatedAdNetwork::showRemaining(AdKind kind) const {
  const Slot& s = slot(kind);
  return s.state == State::Showing ? std::max(s.remaining, 0.0) : 0.0;
}

void SimulatedAdNetwork::advance(double seconds) {
  std::array<Slot*, 2> bySoonest{&slots_[0], &slots_[1]};
  // Sorted by the time left before the step is subtracted, so events queue in the order they fell
  // due: in a step of 0.5, a show with 0.1 left reports before a load with 0.2 left. On a tie the
  // interstitial goes first.
  std::stable_sort(bySoonest.begin(), bySoonest.end(),
                   [](const Slot* a, const Slot* b) { return a->remaining < b->remaining; });
  for (Slot* slot : bySoonest) {
    if (slot->state != State::Loading && slot->state != State::Showing) continue;
    slot->remaining -= seconds;
    if (slot->remaining > 0.0) continue;
    // A waiting interstitial is put back to 0 on each step and keeps showing until close is
    // called. Time beyond the end of a countdown is dropped, not carried into the slot's next one.
    if (slot->state == State::Loading) finishLoad(*slot);
    else if (waitsForViewer(*slot)) slot->remaining = 0.0;
    else finishShow(*slot);
  }
}

void SimulatedAdNetwork::finishLoad(Slot& slot) {
  if (!drawLoadFailure()) {
    slot.state = State::Ready;
    return;
  }
  events_.push(slot.kind, std::string(loadFailedEvent), "simulated load failure of " + slot.unitId);
  slot.empty();
}

void SimulatedAdNetwork::finishShow(Slot& slot) {
  if (slot.kind == AdKind::RewardedVideo)
    events_.push(slot.kind, std::string(rewardedEvent), slot.unitId + " watched to the end");
  events_.push(slot.kind, std::string(closedEvent), slot.unitId + " closed");
  slot.empty();
}

bool SimulatedAdNetwork::drawLoadFailure() {
  // One draw per finished load, so each outcome depends only on the seed and the loads before it.
  // The draw may be exactly 1, which a rate of 1 must still count as a failure.
  const float draw = random_.range(0.0f, 1.0f);
  // The strict comparison means a rate of 0 fails no load, even on a draw of 0; at 0.25 a draw of
  // 0.2 fails and one of 0.25 does not.
  return settings_.failureRate >= 1.0 || draw < settings_.failureRate;
}

}  // namespace topple::ads
