/*
 * Stands between the touch source and the game while a simulated advert is up: filter withholds
 * touches and works the close button, readInput suspends play, and paint draws the advert. Each of
 * them asks the network through showing() and keeps no copy of that state. filter has to see every
 * frame in order, because down_, hidden_ and press_ come from comparing one frame's fingers with
 * the last.
 */
#include "platform/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/draw2d/ui_painter.h"
#include "platform/engine/engine.h"
#include "platform/render/screen_system.h"

namespace topple::ads {
namespace {

constexpr glm::vec4 backdrop{0.08f, 0.08f, 0.12f, 1.0f};
constexpr glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 grey{0.65f, 0.67f, 0.72f, 1.0f};
constexpr glm::vec4 buttonColor{0.92f, 0.93f, 0.96f, 1.0f};
constexpr glm::vec4 buttonText{0.1f, 0.1f, 0.15f, 1.0f};

bool listed(const std::vector<int>& fingers, int finger) {
  return std::find(fingers.begin(), fingers.end(), finger) != fingers.end();
}

}  // namespace

AdOverlay::AdOverlay(SimulatedAdNetwork& network) : network_(network) {}

std::optional<AdKind> AdOverlay::showing() const {
  // If both kinds were showing, the interstitial would be the one reported.
  for (AdKind kind : {AdKind::Interstitial, AdKind::RewardedVideo})
    if (network_.state(kind) == SimulatedAdNetwork::State::Showing) return kind;
  return std::nullopt;
}

int AdOverlay::secondsLeft() const {
  const std::optional<AdKind> kind = showing();
  // Rounding up keeps the count at 1 until the time is over: 2.1 s left reads 3, and 0.2 s reads
  // 1.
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
  // Read before followCloseButton can close the advert, so the frame with the closing tap is still
  // covered.
  const std::optional<AdKind> kind = showing();
  if (kind) followCloseButton(reported, *kind);
  else press_.reset();

  std::vector<int> down;
  for (const input::FingerInput& f : reported.fingers) down.push_back(f.fingerId);
  if (kind) {
    for (int finger : down)
      if (!isHidden(finger)) hidden_.push_back(finger);
  } else {
    // A finger leaves the list once it is no longer reported, so a later touch with the same id
    // reaches the game.
    std::erase_if(hidden_, [&down](int finger) { return !listed(down, finger); });
  }
  // Replaced after followCloseButton, whose wasDown test needs the previous frame's fingers.
  down_ = std::move(down);

  if (kind) {
    input::FrameInput covered;
    // The first covered frame cancels the touches the game already knew; later ones pass on just
    // the source's own cancels.
    covered.touchesCanceled = !capturing_ || reported.touchesCanceled;
    capturing_ = true;
    return covered;
  }
  capturing_ = false;
  std::erase_if(reported.fingers, [this](const input::FingerInput& f) { return isHidden(f.fingerId); });
  return reported;
}

void AdOverlay::readInput(Engine& engine) {
  screenSize_ = render::ScreenSystem::of(engine).size;
  engine.suspendPlay(showing().has_value());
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
    // A finger held since the last frame cannot start a press, so one resting there when the
    // advert appears does not close it.
    if (wasDown(f.fingerId)) continue;
    // onClose is fixed at touch-down: a finger that lands before the button is offered, or beside
    // it, closes nothing even if it lifts on it.
    press_ = Press{f.fingerId, f.position, closeOffered() && closeButton.contains(f.position)};
    return;
  }
}

void AdOverlay::paint(ui::UiPainter& painter) const {
  const std::optional<AdKind> kind = showing();
  if (!kind) return;
  const auto centred = ui::TextAlign::MiddleCenter;
  painter.fillRect({glm::vec2(0.0f), screenSize_}, backdrop);
  painter.text("Advert", {{0.0f, 360.0f}, {720.0f, 480.0f}}, 110.0f, white, centred);
  painter.text(*kind == AdKind::Interstitial ? "interstitial" : "rewarded video", {{0.0f, 490.0f}, {720.0f, 550.0f}},
               44.0f, grey, centred);
  // For an interstitial the number vanishes just as the button appears; a rewarded video shows
  // both while it runs.
  if (const int seconds = secondsLeft(); seconds > 0)
    painter.text(std::to_string(seconds), {{0.0f, 600.0f}, {720.0f, 800.0f}}, 160.0f, white, centred);
  if (!closeOffered()) return;
  painter.fillRect(closeButton, buttonColor);
  painter.text(*kind == AdKind::RewardedVideo ? "CLOSE: NO REWARD" : "CLOSE", closeButton, 44.0f, buttonText, centred);
}

bool AdOverlay::wasDown(int finger) const { return listed(down_, finger); }

bool AdOverlay::isHidden(int finger) const { return listed(hidden_, finger); }

}  // namespace topple::ads
