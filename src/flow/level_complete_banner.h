#pragma once

#include <cstdint>

#include "platform/engine/component.h"

namespace topple {

class SceneObject;

// The "LEVEL COMPLETE" banner that a finished level shows while it fades out, with the coins and
// diamonds the level paid: what the totals grew by while a run of it was in play, since the last
// banner or the scene's start (a restarted attempt's boxes paid too, and the goal saves them).
// It is presentation: it reads the game manager's totals and changes nothing. It goes after the
// fade's length on real time (play is frozen behind the tap-to-start screen by then), or as soon
// as play resumes. Layout (core/scene_contract.h): child 0 the banner, in it the two labels.
class LevelCompleteBanner : public Component {
 public:
  // The fade's length.
  static constexpr float showSeconds = 1.0f;

  // Shows the banner with what the level paid, and starts counting the next level's.
  void show();

  void onStart() override;
  void onFrame() override;

 private:
  SceneObject* banner() const;
  void countWhatWasPaid();

  std::int32_t earnedCoins_ = 0;
  std::int32_t earnedDiamonds_ = 0;
  std::int32_t seenCoins_ = 0;
  std::int32_t seenDiamonds_ = 0;
  bool wasInPlay_ = false;
  float secondsLeft_ = 0.0f;
};

}  // namespace topple
