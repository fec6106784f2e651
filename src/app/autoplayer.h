#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include <glm/glm.hpp>

#include "app/autoplay_aim.h"
#include "platform/engine/random.h"
#include "platform/input/input_source.h"

namespace topple {
class Engine;
class SceneObject;
}  // namespace topple

namespace topple::ads {
class AdOverlay;
}

namespace topple::app {

// Plays as a person would, through the same touches a player makes: presses go on the pre-level
// screen or taps the tap-to-start screen, shoots every so often at what `AutoplayAim` picks, and
// after a crash presses restart or (seeded, sometimes, unless it watches no videos)
// keep going. It looks only at what the screen shows (which screens and buttons are up, the
// labels, found through the game manager's and the pre-level screen's references) and at the
// boxes' positions. An advert on the screen it lets run, and closes an interstitial once its
// close button is offered, as a player does to get back to the game. It prints one line per finished level and one per
// crash. Without shots it plays as a player who never fires would: every screen the same, nothing knocked off.
class Autoplayer final : public input::InputSource {
 public:
  enum class Videos { Sometimes, Never };
  enum class Shots { Aimed, Never };

  Autoplayer(std::uint64_t seed, std::ostream& report, Videos videos = Videos::Sometimes, Shots shots = Shots::Aimed);

  // The engine whose screen it watches; set before the first frame.
  void watch(Engine& engine) { engine_ = &engine; }
  input::FrameInput next(std::int64_t frame) override;

  int finishedLevels() const { return finishedLevels_; }

  static constexpr std::int64_t framesBetweenShots = 20;
  // Pixels a touch may land off the spot it aims for, either way on each axis.
  static constexpr float aimSpread = 12.0f;

 private:
  struct LevelRun {
    int stage = 0;
    int level = 0;
    std::int64_t startFrame = 0;
    int shots = 0;
    int crashes = 0;
    // Play began: a stage loaded at start-up, before any tap, finishes nothing.
    bool played = false;
  };

  std::optional<glm::vec2> decide(std::int64_t frame);
  // The advert overlay while it shows an advert, else nullptr.
  const ads::AdOverlay* advertOnScreen() const;
  // Under an advert: the close button of an interstitial whose time is over, else no touch.
  static std::optional<glm::vec2> underAdvert(const ads::AdOverlay& overlay);
  std::optional<glm::vec2> onPreLevel(std::int64_t frame, SceneObject& go);
  std::optional<glm::vec2> onTapToStart(std::int64_t frame);
  void beginRun(std::int64_t frame);
  std::optional<glm::vec2> afterCrash(std::int64_t frame);
  std::optional<glm::vec2> inPlay(std::int64_t frame);
  void finishLevel(std::int64_t frame);
  double secondsSinceStart(std::int64_t frame) const;
  // The object when it is shown (active in the hierarchy), else nullptr.
  static SceneObject* visible(SceneObject* object);
  SceneObject* tapToStartScreen() const;
  int shownLevel() const;
  int shownCoins() const;

  Engine* engine_ = nullptr;
  AutoplayAim aim_;
  Random random_;
  std::ostream& report_;
  Videos videos_;
  Shots shots_;
  std::optional<LevelRun> run_;     // the level being played, from its start tap
  bool crashedSinceStart_ = false;  // the tap-to-start screen came back after a restart
  bool inCrash_ = false;            // the crash controls are up
  bool triedKeepGoing_ = false;
  bool pressedRestart_ = false;
  int coinsSeen_ = 0;
  int openScene_ = -1;
  std::int64_t lastShotFrame_ = 0;
  bool fingerWasDown_ = false;
  int finishedLevels_ = 0;
};

}  // namespace topple::app
