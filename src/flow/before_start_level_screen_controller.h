#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/scene_contract.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/save/date_time.h"

namespace topple {

class Fire;
class LevelChanger;
class SceneObject;
class ShooterController;
class TabToStart;
class Task;

namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

// The screen between levels. After a crash it runs the 10-second continue countdown (on real
// time, since play is frozen) and offers the continue video or a restart; otherwise it starts the
// level, offers aim mode for a video and switches to the skins screen and back. Its two timed
// rewards (50 coins, 2 diamonds) pay for a video once their wait since the last claim, saved in
// the main file, is over; each button's label holds the reward's state: the ready text, or the
// countdown to it on real time. It also builds the chosen shooter kind (prism 0, circle 1, cube
// 2) from its templates, hands its bullet template and body to the gun, and remembers the kind
// in the main save file.
//
// It lies above the gun, the tap-to-start screen and the game manager, and registers with them
// what they call on it: at creation its aim mode and kind with the gun of the object tagged
// "gamemanager", and the kind building and countdown refill with `tts`; at start-up the "aim",
// "con", "coin" and "diamond" rewards with the game manager.
//
// Scene contract (core/scene_contract.h): children 0 and 1 of its own object (shown and hidden at
// start-up); child 0 of counter_button carries the countdown's text, keepgoin_button an image;
// bsl has at least eight children (6 and 7 are hidden during a crash); child 1 of SkinsUI holds
// one toggle per kind; child 0 of each reward button carries its text label.
class BeforeStartLevelScreenController : public Component {
 public:
  // The shooter follower, whose gathered course objects a continue removes.
  Ref<ShooterController> sc;
  Ref<LevelChanger> lc;
  // The tap-to-start screen, which has this screen build the saved kind at its start-up.
  Ref<TabToStart> tts;
  std::int32_t character = 0;
  Ref<SceneObject> keepgoin_button;
  Ref<SceneObject> counter_button;
  Ref<SceneObject> getreward_coin;
  Ref<SceneObject> getreward_diamond;
  Ref<SceneObject> aim_btn;
  // The screen's panel.
  Ref<SceneObject> bsl;
  // The shop attaches its click listener.
  Ref<ui::Button> character_button;
  // Seconds left on the continue countdown.
  float time = 0.0f;
  // Aim mode has been granted for the current level.
  bool aim_ads = false;
  Ref<SceneObject> SkinsUI;
  // The health bar's fill.
  Ref<ui::Image> BarFillProgress;

  // Starts the current level at once.
  void ButtonGo();
  // Rebuilds the level from its pristine copy; play waits for the next tap.
  void restrt();
  // Asks for the continue video while the countdown runs.
  void keep_goin();
  // The continue video was watched: the crashed attempt goes on with the last damage given back.
  void get_ad_con();
  // Asks for the aim-mode video, once per level and only while no level is in play.
  void get_aim();
  // The aim-mode video was watched.
  void get_ad_aim();
  // Opens the skins screen on the tab of the current kind.
  void SetActiveHometoSkin();
  void SetActiveSkintoHome();
  // Ask for the reward's video while the reward is ready.
  void GetRewardCoin();
  void GetRewardDiamond();
  // A reward's video was watched: adds the currency and starts the wait again.
  void get_ad_coin();
  void get_ad_diamond();
  // One countdown step of a reward that is not ready, then a wait for the next frame.
  Task GetRewardCoinCounter();
  Task GetRewardDiamondCounter();

  // How the shop puts a kind's skin on its templates (the kind, then the kind and the skin as
  // decimal text); each build asks it for the kind's last selected skin before cloning. The
  // shop registers it at its creation.
  using PutOnSkin = std::function<void(std::int32_t kind, const std::string& kindId, const std::string& skinId)>;
  void whenBuildingKind(PutOnSkin putOn) { putOnSkin_ = std::move(putOn); }

  // Builds a kind: the one in `kindText` (decimal), or the saved current_object when it is
  // empty; advanced to the next kind first unless `keepKind`. A given `fire` becomes the gun
  // that receives the bodies.
  void SelectCharacther(bool keepKind, Fire* fire, const std::string& kindText);
  // Destroys every shooter body and every bullet, the parked template and the aiming markers too.
  void RemoveShooterPrefab();
  // The template stored in the resources under `path`, not placed in the scene; nullptr if none.
  SceneObject* getir_lan(const std::string& path);
  // Widens the bullet template and the shooter body by the size factor; unless `keepFactor`,
  // rereads the factor first.
  void set_scale(bool keepFactor);

  void visitFields(FieldVisitor& v) override;
  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  // Each waiting reward's countdown step, after all per-frame work.
  void onLateFrame() override;

 private:
  // The screen's lifecycle and panel moves (before_start_level_screen_controller.cpp).
  void registerWithTapToStart();
  void registerRewards();
  void showPanelParts();
  void clearCrashMarks();

  // The continue countdown (before_start_level_screen_continue.cpp).
  // Set while a task lives, also when the engine drops the task unfinished.
  struct WaitingMark {
    explicit WaitingMark(bool& flag) : flag(flag) { flag = true; }
    ~WaitingMark() { flag = false; }
    WaitingMark(const WaitingMark&) = delete;
    bool& flag;
  };
  // One frame's step of the continue countdown; it then waits until the countdown is over,
  // unless an earlier step already waits for that.
  Task countDown();
  bool countdownWaiting_ = false;

  // The timed rewards (before_start_level_screen_rewards.cpp).
  // What differs between the two timed rewards.
  struct TimedReward;
  static const TimedReward& coinReward();
  static const TimedReward& diamondReward();
  void setUpReward(const TimedReward& reward);
  // Frames under an advert run no countdown step, yet the waits are local time, which went on:
  // each waiting reward takes off the time play was suspended since the last frame.
  void catchUpWithSuspendedTime();
  Task countDownReward(const TimedReward& reward);
  void askForRewardVideo(const TimedReward& reward);
  void payReward(const TimedReward& reward);
  // The label on the reward's button, or nullptr.
  ui::Text* rewardLabel(const TimedReward& reward) const;
  // Whether its label reads the ready text; a reward without a label is neither.
  bool rewardReady(const TimedReward& reward) const;
  bool rewardWaiting(const TimedReward& reward) const;
  // Seconds left until each timed reward is ready.
  double getrewardcoincounter = 0.0;
  double getrewarddiamondcounter = 0.0;
  // The claim time and the local time read by the last reward set-up, and the time between.
  save::DateTime old_date{};
  save::DateTime new_date{};
  std::chrono::microseconds dif{0};
  // The seconds left of the last countdown step, as its label shows them.
  std::chrono::milliseconds t{0};
  // The saved balances just before the last reward of each was added.
  std::int32_t reward_coin_text = 0;
  std::int32_t reward_diamond_text = 0;
  // Reward reports received, coin and diamond together.
  std::int32_t coin_diamond = 0;
  // The engine's suspended time that the waits have taken off.
  double suspendedSeen_ = 0.0;

  // The shooter build (before_start_level_screen_shooter.cpp).
  // Has `gun` read this screen's aim mode and kind, and hand it the bodies it builds.
  void arm(Fire* gun);
  void buildKind();
  // What the last tag search of RemoveShooterPrefab found.
  std::vector<Ref<SceneObject>> RemoveShooterByTag;
  glm::vec3 ShooterStartPos = contract::shooterStartPosition;
  // Where the bullet template waits, out of play; the level changer spares objects here.
  glm::vec3 bullet_pos = contract::parkingPoint;
  Ref<Fire> FireController;
  float scale = 1.0f;
  std::int32_t last_selected_skin = 1;
  Ref<SceneObject> temp_bullet;
  PutOnSkin putOnSkin_;
};

}  // namespace topple
