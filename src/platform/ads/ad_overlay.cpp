#include "platform/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>

namespace topple::ads {
namespace {

bool listed(const std::vector<int>& fingers, int finger) {
  return std::find(fingers.begin(), fingers.end(), finger) != fingers.end();
}

}  // namespace

AdOverlay::AdOverlay(SimulatedAdNetwork& network) : network_(network) {}

std::optional<AdKind> AdOverlay::showing() const {
  for (AdKind kind : {AdKind::Interstitial, AdKind::RewardedVideo})
    if (network_.state(kind) == SimulatedAdNetwork::State::Showing) return kind;
  return std::nullopt;
}

int AdOverlay::secondsLeft() const {
  const std::optional<AdKind> kind = showing();
  return kind ? static_cast<int>(std::ceil(network_.showRemaining(*kind))) : 0;
}

bool AdOverlay::closeOffered() const {
  const std::optional<AdKind> kind = showing();
  if (!kind) return false;
  return *kind == AdKind::RewardedVideo || network_.showRemaining(*kind) <= 0.0;
}

input::FrameInput AdOverlay::filter(input::FrameInput reported) {
  // The fingers of a canceled frame are not read, and those down before are gone.
  if (reported.touchesCanceled) {
    reported.fingers.clear();
    down_.clear();
    hidden_.clear();
    press_.reset();
  }
  const std::optional<AdKind> kind = showing();
  if (kind) followCloseButton(reported, *kind);
  else press_.reset();

  std::vector<int> down;
  for (const input::FingerInput& f : reported.fingers) down.push_back(f.fingerId);
  if (kind) {
    for (int finger : down)
      if (!isHidden(finger)) hidden_.push_back(finger);
  } else {
    std::erase_if(hidden_, [&down](int finger) { return !listed(down, finger); });
  }
  down_ = std::move(down);

  if (kind) {
    input::FrameInput covered;
    covered.touchesCanceled = !capturing_ || reported.touchesCanceled;
    capturing_ = true;
    return covered;
  }
  capturing_ = false;
  std::erase_if(reported.fingers, [this](const input::FingerInput& f) { return isHidden(f.fingerId); });
  return reported;
}

void AdOverlay::followCloseButton(const input::FrameInput& reported, AdKind kind) {
  if (press_) {
    auto held = std::find_if(reported.fingers.begin(), reported.fingers.end(),
                             [this](const input::FingerInput& f) { return f.fingerId == press_->finger; });
    if (held != reported.fingers.end()) {
      press_->at = held->position;
      return;
    }
    // Lifted where it was last seen: a tap on the button closes the advert.
    if (press_->onClose && closeOffered() && closeButton.contains(press_->at)) network_.close(kind);
    press_.reset();
  }
  for (const input::FingerInput& f : reported.fingers) {
    if (wasDown(f.fingerId)) continue;
    press_ = Press{f.fingerId, f.position, closeOffered() && closeButton.contains(f.position)};
    return;
  }
}

bool AdOverlay::wasDown(int finger) const { return listed(down_, finger); }

bool AdOverlay::isHidden(int finger) const { return listed(hidden_, finger); }

}  // namespace topple::ads
