/*
 * Keeps the state of a level run, brings the saved state back when a scene starts, and runs the
 * adverts. Creation sets up the advert client and then settles which manager is the shared one.
 * Start-up reads the saved position and totals, then rebuilds the level list and the shop panels
 * from them. Other components hand in callbacks for rewards, the fade and putting on a skin; a
 * step whose callback is not registered is skipped. Advert events return through handlers that
 * each manager adds, so paying and sounding are limited to the shared manager.
 */
#include "core/game_manager.h"

#include <algorithm>

#include "core/game_sounds.h"
#include "core/save_load_cache.h"
#include "core/scene_contract.h"
#include "core/scene_helpers.h"
#include "core/skins_menu.h"
#include "platform/ads/ad_properties.h"
#include "platform/ads/ad_service.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"

namespace topple {

Ref<GameManager> GameManager::singleton;

namespace {

const auto registration = ComponentRegistration<GameManager>("GameManager")
                              .operation("StartGame", &GameManager::StartGame)
                              .operation("EndGame", &GameManager::EndGame);

// Level objects are named by their index in decimal; anything else matches no level.
bool nameIsLevel(const std::string& name, std::int32_t level) { return readDecimal(name) == level; }

}  // namespace

// A page added twice keeps both entries, but the search stops at the first, so the second is never
// paid.
void GameManager::addReward(std::string page, std::function<void()> pay) {
  rewards_.push_back({std::move(page), std::move(pay)});
}

// One fade is held at a time: a later registration replaces the earlier one.
void GameManager::whenLevelFinished(std::function<void()> fade) { fadeToNextLevel_ = std::move(fade); }

void GameManager::whenSkinRestored(ApplySkin apply) { applySkin_ = std::move(apply); }

// The working fields of the restores, the client and the registered callbacks are not visited;
// they are filled again at run time.
void GameManager::visitFields(FieldVisitor& v) {
  v("bsl", bsl);
  v("diamond_text", diamond_text);
  v("coin_text", coin_text);
  v("root_diamond_text", root_diamond_text);
  v("root_coin_text", root_coin_text);
  v("GameStarted", GameStarted);
  v("GameEnded", GameEnded);
  v("Button_Character", Button_Character);
  v("Button_Skins", Button_Skins);
  v("Button_RemoveAd", Button_RemoveAd);
  v("button_counter", button_counter);
  v("button_keep_goin", button_keep_goin);
  v("restrt_text", restrt_text);
  v("button_go", button_go);
  v("level_text", level_text);
  v("level_text2", level_text2);
  v("health", health);
  v("last_object_damage", last_object_damage);
  v("appID", appID);
  v("interstitialID", interstitialID);
  v("videoID", videoID);
  v("main_coin", main_coin);
  v("main_diamond", main_diamond);
  v("skinsmenu", skinsmenu);
  v("current_level", current_level);
  v("current_object", current_object);
  v("current_skin", current_skin);
  v("current_stage", current_stage);
  v("levels", levels);
  v("first_run", first_run);
  v("ad_page", ad_page);
}

// The adverts come before the singleton check, so a duplicate has already added its handlers by
// the time it is destroyed. That is why the handlers compare themselves with singleton before
// paying.
void GameManager::onCreate() {
  initVantel();
  if (ad) {
    ad->loadInterstitial(interstitialID);
    ad->loadRewardedVideo(videoID);
  }
  first_run = true;
  if (!singleton) singleton = this;
  else if (singleton.get() != this) engine().destroy(&object());
  // The crash screen sets the time scale to 0, so each new manager calls this as well as
  // StartGame.
  resumePlayClock(engine());
}

void GameManager::initVantel() {
  ads::AdService* service = engine().system<ads::AdService>();
  // An engine without the service (a tool, a test of other parts) shows no adverts.
  if (service == nullptr) return;
  // Copied before anything is loaded: onCreate and the event handlers pass these fields to the
  // client.
  const ads::AdIds& ids = service->settings().ids;
  appID = ids.appId;
  interstitialID = ids.interstitialId;
  videoID = ids.videoId;
  const ads::AdProperties properties;
  ad = service->sharedInstance();
  // The client outlives every scene and keeps its handlers: each holds a Ref, not this manager.
  const Ref<GameManager> self(this);
  ad->addInterstitialEventHandler([self](const std::string& eventName, const std::string& msg) {
    if (GameManager* manager = self.get()) manager->onInterstitialEvent(eventName, msg);
  });
  ad->addRewardedVideoEventHandler([self](const std::string& eventName, const std::string& msg) {
    if (GameManager* manager = self.get()) manager->onRewardedVideoEvent(eventName, msg);
  });
  // Comes after both handlers are added, so an event raised during initialisation already finds
  // them.
  ad->initialize(properties);
}

// Uses ad without a check, because the events come from the client that initVantel stored there.
void GameManager::onInterstitialEvent(const std::string& eventName, const std::string&) {
  soundIfClosed(eventName);
  if (eventName == ads::AdClient::loadFailedEvent || eventName == ads::AdClient::closedEvent)
    ad->loadInterstitial(interstitialID);
}

void GameManager::onRewardedVideoEvent(const std::string& eventName, const std::string&) {
  soundIfClosed(eventName);
  if (eventName == ads::AdClient::loadFailedEvent || eventName == ads::AdClient::closedEvent) {
    ad->loadRewardedVideo(videoID);
  } else if (eventName == ads::AdClient::rewardedEvent && singleton.get() == this) {
    // Every manager a run creates keeps its handlers on the one client, a duplicate until its
    // end too: only the shared manager pays, so each watched video pays once. ad_page stays as
    // it is: the next request sets it again.
    const auto paid =
        std::find_if(rewards_.begin(), rewards_.end(), [this](const Reward& r) { return r.page == ad_page; });
    // A page word that no screen registered pays nothing.
    if (paid != rewards_.end()) paid->pay();
  }
}

// Every manager of the run hears the client's events; only the shared one sounds them.
void GameManager::soundIfClosed(const std::string& eventName) {
  if (eventName == ads::AdClient::closedEvent && singleton.get() == this) sounds::play(engine(), sounds::advertClose);
}

void GameManager::requestRewardedVideo(const std::string& pageWord) {
  if (!ad) return;
  if (ad->isRewardedVideoReady()) {
    // Set before the video is shown, because the rewarded event finds its payer by this word.
    ad_page = pageWord;
    ad->showRewardedVideo();
    sounds::play(engine(), sounds::advertOpen);
  } else {
    // Nothing is shown later for this request: the player has to ask again once a video is ready.
    ad->loadRewardedVideo(videoID);
  }
}

void GameManager::onStart() {
  current_level = SaveLoadCache::Load(SaveLoadCache::main, "current_level");
  // The stage is used directly as a scene index: with 1 saved and scene 0 running, scene 1 is
  // loaded, and the manager there finds the two equal and loads nothing.
  current_stage = SaveLoadCache::Load(SaveLoadCache::main, "current_stage");
  // The load happens at the end of the frame; this scene still finishes its start-up, and the
  // manager of the loaded scene repeats it there.
  if (engine().activeSceneIndex() != current_stage) engine().loadScene(current_stage);
  levels = engine().findWithTag(contract::tag::levels);
  // Level 0, which is both the first-run value and what a missing key reads as, leaves the levels
  // and labels as the scene holds them.
  if (current_level >= 1) restoreLevel();
  loadCurrencyTotals();
  // The kind and skin must be read before restoreShop, which compares every restored button with
  // them.
  current_object = SaveLoadCache::shooterKind();
  current_skin = SaveLoadCache::Load(SaveLoadCache::main, "current_skin");
  restoreShop();
}

// Each panel name is the shooter kind in decimal (0 prism, 1 circle, 2 cube) and must stay paired
// with that kind's file, since markRestoredSkin compares it with current_object.
void GameManager::restoreShop() {
  kazulet(SaveLoadCache::prismskins, "0");
  kazulet(SaveLoadCache::circleskins, "1");
  kazulet(SaveLoadCache::cubeskins, "2");
  get_boosts(SaveLoadCache::prismboost, contract::boostPanelName);
}

void GameManager::kazulet(const std::shared_ptr<save::KvsFile>& type, const std::string& content) {
  SceneObject* list = skins_menu::listOf(skinsmenu, content);
  temp_skins_menu = list;
  if (list == nullptr || !type) return;
  keys = SaveLoadCache::alayini_getir(type);
  // The first key is "last_selected", written before any skin.
  for (std::size_t i = 1; i < keys.size(); ++i) {
    for (int j = 0; j < list->childCount(); ++j) {
      SceneObject* button = list->child(j)->child(contract::skinButtonChild);
      // Buttons are matched by name, not by position: key "3" unlocks the button named "3"
      // wherever its row stands.
      if (button == nullptr || button->name() != keys[i]) continue;
      if (SceneObject* caption = unlockSavedSkin(*button, type, keys[i])) markRestoredSkin(*button, *caption, content);
    }
  }
}

SceneObject* GameManager::unlockSavedSkin(SceneObject& button, const std::shared_ptr<save::KvsFile>& type,
                                          const std::string& key) {
  // The number of children tells the kind of lock, so adding or removing a child in the scene
  // changes which branch a button takes.
  if (button.childCount() == contract::videoLockChildren) {
    const std::optional<std::array<std::int32_t, 2>> record = SaveLoadCache::skinRecord(type, key);
    // A record that says nothing leaves the skin locked as the scene shows it.
    if (!record) return nullptr;
    _SKIN_ID.assign(record->begin(), record->end());
    const auto [required, watched] = *record;
    // A record of [3, 1] stays locked and shows both counts, while [3, 3] unlocks. An owned skin's
    // [-1, -1] unlocks too, as -1 is not less than -1.
    if (watched < required) {
      skins_menu::setText(button.child(contract::videoRequiredChild), std::to_string(required));
      skins_menu::setText(button.child(contract::videoWatchedChild), std::to_string(watched));
      return nullptr;
    }
    // Fetched before the locks are destroyed, while its index still counts them.
    SceneObject* caption = button.child(contract::videoCaptionChild);
    for (int lock : {0, contract::videoRequiredChild, contract::videoWatchedChild})
      engine().destroy(button.child(lock));
    return caption;
  }
  if (button.childCount() == contract::coinLockChildren) {
    // A coin skin's key means owned: it is written only by the purchase.
    SceneObject* caption = button.child(contract::coinCaptionChild);
    engine().destroy(button.child(contract::coinLockChild));
    return caption;
  }
  return nullptr;
}

void GameManager::markRestoredSkin(SceneObject& button, SceneObject& caption, const std::string& content) {
  const std::string objectId = std::to_string(current_object), skinId = std::to_string(current_skin);
  // Both the panel and the button must match: with kind 1 and skin 4 saved, button "4" in panel
  // "1" is the selected one, and button "4" in the other panels is only available.
  if (content != objectId || button.name() != skinId) {
    button.setTag(contract::tag::skinAvailable);
    skins_menu::showOwnedCaption(&caption, skins_menu::selectCaption);
    return;
  }
  if (current_object >= 0 && current_object < contract::shooterKinds && applySkin_)
    applySkin_(current_object, objectId, skinId);
  button.setTag(contract::tag::skinSelected);
  skins_menu::showOwnedCaption(&caption, skins_menu::selectedCaption);
}

void GameManager::get_boosts(const std::shared_ptr<save::KvsFile>& type, const std::string& content) {
  SceneObject* rows = skins_menu::listOf(skinsmenu, content);
  temp_skins_menu = rows;
  if (rows == nullptr || !type) return;
  // Rows and upgrades are paired by index, and the loop ends with the shorter of the two.
  for (int i = 0; i < rows->childCount() && i < static_cast<int>(skins_menu::boostUpgrades.size()); ++i) {
    const skins_menu::BoostUpgrade& upgrade = skins_menu::boostUpgrades[i];
    // Already a whole number within range: a stored 3.7 gives 3, and a stored 9 gives the maximum,
    // so it takes the branch for a maxed boost.
    boost_count = SaveLoadCache::boostLevel(type, upgrade.key);
    SceneObject* buyButton = rows->child(i)->child(contract::boostBuyButtonChild);
    SceneObject* caption = buyButton ? buyButton->child(contract::boostCaptionChild) : nullptr;
    if (boost_count >= contract::boostMaxLevel) {
      skins_menu::setText(caption, upgrade.maxedAtStartUp);
      if (buyButton != nullptr) engine().destroy(buyButton->child(contract::boostMaxedChild));
    } else {
      skins_menu::setText(caption, skins_menu::startUpBoostCaption(boost_count));
    }
  }
}

void GameManager::restoreLevel() {
  SceneObject* container = levels.get();
  if (container == nullptr) return;
  SceneObject* first = container->child(0);
  // Switched off before the search so that it does not stay visible beside the restored level; a
  // match on it, or the fallback below, switches it on again.
  if (first != nullptr) first->setActive(false);
  bool found = false;
  for (int i = 0; i < container->childCount(); ++i) {
    SceneObject* level = container->child(i);
    if (nameIsLevel(level->name(), current_level)) {
      // The label counts positions, not names: a level named "7" that is third in the container
      // reads "LEVEL 3".
      const std::string label = "LEVEL " + std::to_string(i + 1);
      setLabel(level_text, label);
      setLabel(level_text2, label);
      level->setTag(contract::tag::activeLevel);
      level->setActive(true);
      found = true;
    } else {
      // Only the tag is cleared here; the level's active state stays as the scene set it.
      level->setTag(contract::tag::untagged);
    }
  }
  // A saved level this stage does not have would leave no level to play: fall back to the
  // stage's first level as the scene holds it.
  if (!found && first != nullptr) {
    first->setTag(contract::tag::activeLevel);
    first->setActive(true);
  }
}

// Replaces the totals in memory, so any amount not yet saved is lost.
void GameManager::loadCurrencyTotals() {
  main_diamond = SaveLoadCache::Load(SaveLoadCache::main, "diamond");
  main_coin = SaveLoadCache::Load(SaveLoadCache::main, "coin");
  showTotals();
}

void GameManager::showTotals() {
  for (const Ref<SceneObject>* label : {&diamond_text, &root_diamond_text})
    setLabel(*label, std::to_string(main_diamond));
  for (const Ref<SceneObject>* label : {&coin_text, &root_coin_text}) setLabel(*label, std::to_string(main_coin));
}

// False begins with full health; true keeps the health the run already had.
void GameManager::StartGame(bool flag) {
  if (!flag) health = 1.0f;
  GameStarted = true;
  hideOutOfHealthPanel(engine());
  resumePlayClock(engine());
}

// Type 1 is a finished level and type 0 a crash; any other value only sets GameEnded.
void GameManager::EndGame(std::int32_t type) {
  GameEnded = true;
  if (type == 1) {
    // The level changer sets up the next level once the fade-out is over.
    if (fadeToNextLevel_) fadeToNextLevel_();
  } else if (type == 0) {
    showCrashScreen();
  }
}

void GameManager::showCrashScreen() {
  setActive(Button_Character, false);
  setActive(Button_Skins, false);
  setActive(Button_RemoveAd, false);
  setActive(button_go, false);
  setActive(button_counter, true);
  setActive(button_keep_goin, true);
  setActive(restrt_text, true);
  setActive(level_text, true);
  // Scaled time stands still from here until the clock is resumed, so anything that moves on this
  // screen needs unscaled time.
  engine().time().timeScale = 0.0f;
  // The parts are hidden before the panel itself is switched on, so they do not appear with it.
  for (int part : contract::crashHiddenParts) setChildActive(bsl, part, false);
  setActive(bsl, true);
}

}  // namespace topple
