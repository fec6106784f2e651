#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ads/ad_event_queue.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/draw2d/screen_rect.h"
#include "platform/engine/engine_system.h"
#include "platform/input/input_capture.h"
#include "platform/render/virtual_screen.h"

namespace topple::ui {
class UiPainter;
}

namespace topple::ads {

// The screen the simulated network's adverts take while they show (the network must show on a
// screen: SimulatedAdNetwork::showOnScreen). The app adds it after the AdService and sets it as
// the Input system's capture; the window paints it over everything.
//
// As a phone's full-screen advert pauses the app under it, an advert on this screen suspends
// play (Engine::suspendPlay, which tells the app's pause moment) from the frame it comes up in to
// the frame it leaves in: its turn in the input phase follows the clicks that show adverts and
// the service's delivery of their closes.
//
// While an advert shows, neither the game nor the interface sees a touch: the touches down when it
// comes up are canceled, and fingers that were down while it showed stay hidden until they lift,
// so the hand that closed it does not shoot. Its own close button hears a tap (down and up on the
// button): offered for an interstitial once its show time is over, and for a rewarded video while
// it runs, where closing forfeits the reward.
class AdOverlay final : public EngineSystem, public input::InputCapture {
 public:
  static constexpr ui::ScreenRect closeButton{{130.0f, 960.0f}, {590.0f, 1080.0f}};

  explicit AdOverlay(SimulatedAdNetwork& network);

  // The advert on the screen, if any.
  std::optional<AdKind> showing() const;
  // Whole seconds left of its show time, rounded up; 0 once it is over or none shows.
  int secondsLeft() const;
  bool closeOffered() const;

  input::FrameInput filter(input::FrameInput reported) override;
  void readInput(Engine& engine) override;
  // Over everything, while an advert shows: "Advert", its kind, the countdown, the close button.
  void paint(ui::UiPainter& painter) const;

 private:
  // The finger that went down first while the advert showed, until it lifts.
  struct Press {
    int finger = 0;
    glm::vec2 at{0.0f};
    bool onClose = false;
  };

  void followCloseButton(const input::FrameInput& reported, AdKind kind);
  bool wasDown(int finger) const;
  bool isHidden(int finger) const;

  SimulatedAdNetwork& network_;
  std::vector<int> down_;    // the fingers the source reported in the last frame
  std::vector<int> hidden_;  // fingers down while an advert showed, until they lift
  bool capturing_ = false;
  std::optional<Press> press_;
  glm::vec2 screenSize_{render::virtualScreenWidth, render::virtualScreenHeight};  // the backdrop covers it
};

}  // namespace topple::ads
