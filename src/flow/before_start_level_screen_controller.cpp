#include "flow/before_start_level_screen_controller.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "core/game_manager.h"
#include "core/save_load_cache.h"
#include "core/scene_contract.h"
#include "core/scene_helpers.h"
#include "core/tab_to_start.h"
#include "core/totals.h"
#include "course/crash_aftermath.h"
#include "flow/level_changer.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "shooting/fire.h"
#include "shooting/shooter_controller.h"

namespace topple {
namespace {

using Screen = BeforeStartLevelScreenController;
const auto registration = ComponentRegistration<Screen>("BeforeStartLevelScreenController")
                              .operation("ButtonGo", &Screen::ButtonGo)
                              .operation("restrt", &Screen::restrt)
                              .operation("keep_goin", &Screen::keep_goin)
                              .operation("get_ad_con", &Screen::get_ad_con)
                              .operation("get_aim", &Screen::get_aim)
                              .operation("get_ad_aim", &Screen::get_ad_aim)
                              .operation("SetActiveHometoSkin", &Screen::SetActiveHometoSkin)
                              .operation("SetActiveSkintoHome", &Screen::SetActiveSkintoHome)
                              .operation("GetRewardCoin", &Screen::GetRewardCoin)
                              .operation("GetRewardDiamond", &Screen::GetRewardDiamond)
                              .operation("get_ad_coin", &Screen::get_ad_coin)
                              .operation("get_ad_diamond", &Screen::get_ad_diamond);

constexpr float dimmedAlpha = 0.5f;

// What belongs to one shooter kind. Any kind but prism (0) and circle (1) is built as the cube.
struct KindAssets {
  const SaveLoadCache::File& skins;
  const SaveLoadCache::File& boost;
  const char* bulletPath;
  const char* bodyPath;
};

KindAssets assetsOf(std::int32_t character) {
  switch (character) {
    case 0:
      return {SaveLoadCache::prismskins, SaveLoadCache::prismboost, "Prefabs/ShooterPrefabs/PrismBullet",
              "Prefabs/ShooterPrefabs/PrismSign"};
    case 1:
      return {SaveLoadCache::circleskins, SaveLoadCache::circleboost, "Prefabs/ShooterPrefabs/CylinderBullet",
              "Prefabs/ShooterPrefabs/CylinderSign"};
    default:
      return {SaveLoadCache::cubeskins, SaveLoadCache::cubeboost, "Prefabs/ShooterPrefabs/CubeBullet",
              "Prefabs/ShooterPrefabs/CubeSign"};
  }
}

const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);

Fire* gunOfGameManager(const Engine& engine) {
  const SceneObject* gameManager = engine.findWithTag(contract::tag::gameManager);
  return gameManager ? gameManager->getComponent<Fire>() : nullptr;
}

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

void BeforeStartLevelScreenController::visitFields(FieldVisitor& v) {
  v("sc", sc);
  v("lc", lc);
  v("tts", tts);
  v("character", character);
  v("keepgoin_button", keepgoin_button);
  v("counter_button", counter_button);
  v("getreward_coin", getreward_coin);
  v("getreward_diamond", getreward_diamond);
  v("aim_btn", aim_btn);
  v("bsl", bsl);
  v("character_button", character_button);
  v("time", time);
  v("aim_ads", aim_ads);
  v("SkinsUI", SkinsUI);
  v("BarFillProgress", BarFillProgress);
}

void BeforeStartLevelScreenController::onCreate() {
  arm(gunOfGameManager(engine()));
  registerWithTapToStart();
}

void BeforeStartLevelScreenController::arm(Fire* gun) {
  FireController = gun;
  if (gun == nullptr) return;
  const Ref<BeforeStartLevelScreenController> self(this);
  gun->follow({.aimMode = [self] { return self && self.get()->aim_ads; },
               .kind = [self] { return self ? self.get()->character : -1; }});
}

void BeforeStartLevelScreenController::registerWithTapToStart() {
  TabToStart* tapScreen = tts.get();
  if (tapScreen == nullptr) return;
  const Ref<BeforeStartLevelScreenController> self(this);
  auto buildSavedKind = [self] {
    if (auto* screen = self.get()) screen->SelectCharacther(true, gunOfGameManager(screen->engine()), "");
  };
  auto refillCountdown = [self] {
    if (auto* screen = self.get()) screen->time = contract::countdownSeconds;
  };
  tapScreen->attach({.buildSavedKind = buildSavedKind, .refillCountdown = refillCountdown});
}

void BeforeStartLevelScreenController::registerRewards() {
  GameManager* manager = GameManager::singleton.get();
  if (manager == nullptr) return;
  const Ref<BeforeStartLevelScreenController> self(this);
  manager->addReward("aim", [self] {
    if (auto* screen = self.get()) screen->get_ad_aim();
  });
  manager->addReward("con", [self] {
    if (auto* screen = self.get()) screen->get_ad_con();
  });
  manager->addReward("coin", [self] {
    if (auto* screen = self.get()) screen->get_ad_coin();
  });
  manager->addReward("diamond", [self] {
    if (auto* screen = self.get()) screen->get_ad_diamond();
  });
}

void BeforeStartLevelScreenController::onStart() {
  GameManager* manager = GameManager::singleton.get();
  if (manager != nullptr && manager->first_run) {
    if (SceneObject* shown = object().child(contract::screenPanelsChild)) shown->setActive(true);
    if (SceneObject* hidden = object().child(contract::screenIntroChild)) hidden->setActive(false);
  }
  registerRewards();
  if (manager != nullptr) manager->GameEnded = true;
  time = contract::countdownSeconds;
  setUpReward(coinReward());
  setUpReward(diamondReward());
  suspendedSeen_ = engine().time().suspendedTime;
}

void BeforeStartLevelScreenController::onFrame() {
  const GameManager* manager = GameManager::singleton.get();
  if (manager == nullptr || manager->health > 0.0f) return;
  startTask(countDown());
}

Task BeforeStartLevelScreenController::countDown() {
  if (time > 0.0f) {
    // Halves round to the even neighbour.
    setLabel(childOf(counter_button, contract::counterLabelChild), std::to_string(std::lrint(time)));
    // Play is frozen after a crash: the countdown runs on real time.
    time -= engine().time().unscaledDeltaTime;
    // Every frame's task would wait for the same moment and do nothing after it; a continue or a
    // restart refills the countdown first, so they would never end. One waits for them all.
    if (countdownWaiting_) co_return;
    const WaitingMark waiting(countdownWaiting_);
    co_await WaitUntil{[this] { return time <= 0.0f; }};
  } else if (SceneObject* button = keepgoin_button.get()) {
    if (auto* image = button->getComponent<ui::Image>()) {
      glm::vec4 color = image->color();
      color.a = dimmedAlpha;
      image->setColor(color);
    }
  }
}

void BeforeStartLevelScreenController::keep_goin() {
  if (time <= 0.0f) return;
  if (GameManager* manager = GameManager::singleton.get()) manager->requestRewardedVideo("con");
}

void BeforeStartLevelScreenController::get_ad_con() {
  setActive(bsl, false);
  GameManager* manager = GameManager::singleton.get();
  if (manager != nullptr) {
    // Text that is no number gives nothing back, so the continue still resumes play.
    const float givenBack = contract::damageFraction(manager->last_object_damage);
    manager->health += givenBack;
    if (ui::Image* bar = BarFillProgress.get()) bar->setFillAmount(bar->fillAmount() + givenBack);
    manager->GameEnded = false;
    manager->GameStarted = true;
  }
  hideOutOfHealthPanel(engine());
  resumePlayClock(engine());
  // Out of play at once: destroyed only, what presses on the shooter strikes again in the next
  // physics step, before its destruction takes effect.
  if (ShooterController* follower = sc.get()) {
    for (const Ref<SceneObject>& gathered : follower->go)
      if (SceneObject* object = gathered.get()) removeAtOnce(engine(), *object);
  }
  clearCrashAftermath(engine());
  time = contract::countdownSeconds;
  if (ShooterController* follower = sc.get()) follower->go.clear();
}

void BeforeStartLevelScreenController::get_aim() {
  GameManager* manager = GameManager::singleton.get();
  if (aim_ads || manager == nullptr || !manager->GameEnded) return;
  manager->requestRewardedVideo("aim");
}

void BeforeStartLevelScreenController::get_ad_aim() {
  aim_ads = true;
  if (Fire* gun = FireController.get()) gun->aim();
}

void BeforeStartLevelScreenController::ButtonGo() {
  if (LevelChanger* changer = lc.get()) changer->sex(0, true);
  showPanelParts();
  setActive(bsl, false);
  setActive(aim_btn, false);
}

void BeforeStartLevelScreenController::restrt() {
  if (LevelChanger* changer = lc.get()) changer->sex(0, false);
  if (SceneObject* screen = engine().findWithTag(contract::tag::beforeStart))
    if (SceneObject* hint = screen->child(contract::screenHintChild)) hint->setActive(true);
  showPanelParts();
  setActive(bsl, false);
  setActive(aim_btn, true);
  clearCrashMarks();
}

// The tap-to-start screen after a restart is the one between levels: no word of the crash, and
// the kind button that the crash took away.
void BeforeStartLevelScreenController::clearCrashMarks() {
  hideOutOfHealthPanel(engine());
  if (ui::Button* kind = character_button.get()) kind->object().setActive(true);
}

void BeforeStartLevelScreenController::SetActiveHometoSkin() {
  showPanelParts();
  SceneObject* tabs = childOf(SkinsUI, contract::kindTabsChild);
  SceneObject* tab = tabs ? tabs->child(character) : nullptr;
  if (auto* toggle = tab ? tab->getComponent<ui::Toggle>() : nullptr) toggle->setIsOn(true);
  setActive(SkinsUI, true);
  setActive(bsl, false);
}

void BeforeStartLevelScreenController::SetActiveSkintoHome() {
  setActive(SkinsUI, false);
  setActive(bsl, true);
}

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
}

// The parts a crash hides.
void BeforeStartLevelScreenController::showPanelParts() {
  for (int part : contract::crashHiddenParts) setChildActive(bsl, part, true);
}

void BeforeStartLevelScreenController::SelectCharacther(bool keepKind, Fire* fire, const std::string& kindText) {
  // Text that is no decimal number (no caller sends one) keeps the current kind; a number that
  // is no kind is the prism, as a damaged save's kind is.
  if (kindText.empty()) {
    character = SaveLoadCache::shooterKind();
  } else if (const std::optional<std::int32_t> kind = readDecimal(kindText)) {
    character = *kind >= 0 && *kind < contract::shooterKinds ? *kind : 0;
  }
  if (fire != nullptr) arm(fire);
  if (!keepKind) character = character == 2 ? 0 : character + 1;

  RemoveShooterPrefab();
  buildKind();
  if (Fire* gun = FireController.get()) gun->aim();
  set_scale(true);
  if (Fire* gun = FireController.get()) gun->speed_speedrange();
  SaveLoadCache::Save(SaveLoadCache::main, "current_object", character);
}

void BeforeStartLevelScreenController::buildKind() {
  const KindAssets kind = assetsOf(character);
  last_selected_skin = SaveLoadCache::Load(kind.skins, "last_selected");
  // On the templates, so that the clones made next carry it.
  if (putOnSkin_) putOnSkin_(character, std::to_string(character), std::to_string(last_selected_skin));

  const SceneObject* bulletTemplate = getir_lan(kind.bulletPath);
  temp_bullet = bulletTemplate ? engine().instantiate(*bulletTemplate, bullet_pos, identity) : nullptr;
  if (SceneObject* parked = temp_bullet.get())
    if (auto* body = parked->getComponent<Rigidbody>()) body->setConstraints(Rigidbody::FreezeAll);

  const SceneObject* bodyTemplate = getir_lan(kind.bodyPath);
  SceneObject* shooter = bodyTemplate ? engine().instantiate(*bodyTemplate, ShooterStartPos, identity) : nullptr;
  if (Fire* gun = FireController.get()) {
    gun->TrajectoryPointPrefeb = temp_bullet;
    gun->FIRE = temp_bullet;
    gun->FIRE_POINT = shooter;
  }
  scale = SaveLoadCache::scaleFactor(kind.boost);
}

void BeforeStartLevelScreenController::RemoveShooterPrefab() {
  for (const char* tag : {contract::tag::shooterBody, contract::tag::bullet}) {
    const std::vector<SceneObject*> found = engine().findObjectsWithTag(tag);
    RemoveShooterByTag.assign(found.begin(), found.end());
    for (SceneObject* object : found) engine().destroy(object);
  }
}

SceneObject* BeforeStartLevelScreenController::getir_lan(const std::string& path) {
  return engine().loadResource(path);
}

void BeforeStartLevelScreenController::set_scale(bool keepFactor) {
  // The shop writes every size upgrade to all three boost files alike: the prism's serves all.
  if (!keepFactor) scale = SaveLoadCache::scaleFactor(SaveLoadCache::prismboost);
  Fire* gun = FireController.get();
  if (gun == nullptr) return;
  const glm::vec3 size(scale, 1.0f, scale);
  if (SceneObject* bullet = gun->FIRE.get()) bullet->setLocalScale(size);
  if (SceneObject* shooter = gun->FIRE_POINT.get()) shooter->setLocalScale(size);
}

}  // namespace topple
