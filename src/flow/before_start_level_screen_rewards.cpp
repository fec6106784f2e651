// The two timed rewards: their waits since the last claim, the countdowns on their buttons' labels
// and the videos that pay them.
#include "flow/before_start_level_screen_controller.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/game_manager.h"
#include "core/game_sounds.h"
#include "core/save_load_cache.h"
#include "core/scene_contract.h"
#include "core/scene_helpers.h"
#include "core/totals.h"
#include "platform/engine/engine.h"
#include "platform/ui/text.h"

namespace topple {
namespace {

using Screen = BeforeStartLevelScreenController;

// At least two digits, the sign before them.
std::string twoDigits(long long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%s%02lld", value < 0 ? "-" : "", std::llabs(value));
  return text;
}

// Hours within the day, minutes and seconds, each cut toward zero: "01:29:59".
std::string clockText(std::chrono::milliseconds span) {
  using namespace std::chrono;
  return twoDigits(duration_cast<hours>(span).count() % 24) + ":" +
         twoDigits(duration_cast<minutes>(span).count() % 60) + ":" +
         twoDigits(duration_cast<seconds>(span).count() % 60);
}

}  // namespace

struct BeforeStartLevelScreenController::TimedReward {
  Ref<SceneObject> Screen::*button;
  const char* readyText;
  // Minutes since the claim after which start-up finds the reward ready.
  double readyAfterMinutes;
  double countdownSeconds;
  std::int32_t amount;
  const char* balanceKey;
  const char* claimKey;
  const char* pageWord;
  std::int32_t GameManager::*balance;
  Ref<SceneObject> GameManager::*totalLabel;
  Ref<SceneObject> GameManager::*rootTotalLabel;
  double Screen::*secondsLeft;
  std::int32_t Screen::*balanceBefore;
};

// The coin reward is ready an hour after its claim at start-up, yet its countdown starts from two
// hours; the diamond reward waits four hours both ways.
const BeforeStartLevelScreenController::TimedReward& BeforeStartLevelScreenController::coinReward() {
  static const TimedReward reward{.button = &Screen::getreward_coin,
                                  .readyText = "Get 50 Coin",
                                  .readyAfterMinutes = 60.0,
                                  .countdownSeconds = 7200.0,
                                  .amount = 50,
                                  .balanceKey = "coin",
                                  .claimKey = "reward_date_coin",
                                  .pageWord = "coin",
                                  .balance = &GameManager::main_coin,
                                  .totalLabel = &GameManager::coin_text,
                                  .rootTotalLabel = &GameManager::root_coin_text,
                                  .secondsLeft = &Screen::getrewardcoincounter,
                                  .balanceBefore = &Screen::reward_coin_text};
  return reward;
}

const BeforeStartLevelScreenController::TimedReward& BeforeStartLevelScreenController::diamondReward() {
  static const TimedReward reward{.button = &Screen::getreward_diamond,
                                  .readyText = "Get 2 Diamond",
                                  .readyAfterMinutes = 240.0,
                                  .countdownSeconds = 14400.0,
                                  .amount = 2,
                                  .balanceKey = "diamond",
                                  .claimKey = "reward_date_diamond",
                                  .pageWord = "diamond",
                                  .balance = &GameManager::main_diamond,
                                  .totalLabel = &GameManager::diamond_text,
                                  .rootTotalLabel = &GameManager::root_diamond_text,
                                  .secondsLeft = &Screen::getrewarddiamondcounter,
                                  .balanceBefore = &Screen::reward_diamond_text};
  return reward;
}

ui::Text* BeforeStartLevelScreenController::rewardLabel(const TimedReward& reward) const {
  SceneObject* label = childOf(this->*reward.button, contract::rewardLabelChild);
  return label ? label->getComponent<ui::Text>() : nullptr;
}

bool BeforeStartLevelScreenController::rewardReady(const TimedReward& reward) const {
  const ui::Text* label = rewardLabel(reward);
  return label != nullptr && label->text() == reward.readyText;
}

bool BeforeStartLevelScreenController::rewardWaiting(const TimedReward& reward) const {
  const ui::Text* label = rewardLabel(reward);
  return label != nullptr && label->text() != reward.readyText;
}

void BeforeStartLevelScreenController::setUpReward(const TimedReward& reward) {
  using Minutes = std::chrono::duration<double, std::ratio<60>>;
  using Seconds = std::chrono::duration<double>;
  old_date = SaveLoadCache::load_datetime(SaveLoadCache::main, reward.claimKey);
  new_date = save::localNow();
  dif = new_date - old_date;
  const bool ready = Minutes(dif).count() >= reward.readyAfterMinutes;
  if (!ready) this->*reward.secondsLeft = reward.countdownSeconds - Seconds(dif).count();
  if (ui::Text* label = rewardLabel(reward)) label->setText(ready ? reward.readyText : "");
}

void BeforeStartLevelScreenController::catchUpWithSuspendedTime() {
  const double suspended = engine().time().suspendedTime;
  const double missed = suspended - suspendedSeen_;
  suspendedSeen_ = suspended;
  for (const TimedReward* reward : {&coinReward(), &diamondReward()})
    if (rewardWaiting(*reward)) this->*reward->secondsLeft -= missed;
}

void BeforeStartLevelScreenController::onLateFrame() {
  catchUpWithSuspendedTime();
  if (rewardWaiting(coinReward())) startTask(GetRewardCoinCounter());
  if (rewardWaiting(diamondReward())) startTask(GetRewardDiamondCounter());
}

Task BeforeStartLevelScreenController::GetRewardCoinCounter() { return countDownReward(coinReward()); }

Task BeforeStartLevelScreenController::GetRewardDiamondCounter() { return countDownReward(diamondReward()); }

Task BeforeStartLevelScreenController::countDownReward(const TimedReward& reward) {
  if (!rewardWaiting(reward)) co_return;
  ui::Text* label = rewardLabel(reward);
  double& secondsLeft = this->*reward.secondsLeft;
  // Real time: the wait also runs while play is frozen.
  secondsLeft -= engine().time().unscaledDeltaTime;
  t = std::chrono::round<std::chrono::milliseconds>(std::chrono::duration<double>(secondsLeft));
  label->setText(clockText(t));
  if (secondsLeft <= 0.0) label->setText(reward.readyText);
  co_await NextFrame{};
}

void BeforeStartLevelScreenController::GetRewardCoin() { askForRewardVideo(coinReward()); }

void BeforeStartLevelScreenController::GetRewardDiamond() { askForRewardVideo(diamondReward()); }

void BeforeStartLevelScreenController::askForRewardVideo(const TimedReward& reward) {
  if (!rewardReady(reward)) return;
  if (GameManager* manager = GameManager::singleton.get()) manager->requestRewardedVideo(reward.pageWord);
}

void BeforeStartLevelScreenController::get_ad_coin() { payReward(coinReward()); }

void BeforeStartLevelScreenController::get_ad_diamond() { payReward(diamondReward()); }

void BeforeStartLevelScreenController::payReward(const TimedReward& reward) {
  // Counted, as stored scenes know the field, but every watched video pays: the client reports
  // one reward per video, and only the shared game manager passes it on (docs/ads.md).
  ++coin_diamond;
  // A video that pays came after frames it suspended: the waits take them off now, before this
  // one's wait starts afresh at its claim.
  catchUpWithSuspendedTime();
  const std::int32_t before = SaveLoadCache::Load(SaveLoadCache::main, reward.balanceKey);
  this->*reward.balanceBefore = before;
  const std::int32_t paid = addedToTotal(before, reward.amount);
  SaveLoadCache::Save(SaveLoadCache::main, reward.balanceKey, paid);
  if (GameManager* manager = GameManager::singleton.get()) {
    // The manager's later saves write its own balance: it must hold the reward too.
    manager->*reward.balance = paid;
    setLabel(manager->*reward.totalLabel, std::to_string(paid));
    setLabel(manager->*reward.rootTotalLabel, std::to_string(paid));
  }
  SaveLoadCache::save_datetime(SaveLoadCache::main, reward.claimKey, save::localNow());
  this->*reward.secondsLeft = reward.countdownSeconds;
  if (ui::Text* label = rewardLabel(reward)) label->setText("");
  sounds::play(engine(), sounds::reward);
}

}  // namespace topple
