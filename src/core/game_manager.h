#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_client.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/save/kvs_file.h"

namespace topple {

// The one shared state of play: whether a level run has started or ended, the shooter's health,
// the in-memory coin and diamond totals, the saved level position and selection, and the screens
// and labels that other components switch. Reached through `singleton`.
//
// It also runs the adverts (docs/ads.md): at creation it sets up the shared advertising client,
// then keeps one interstitial and one rewarded video loading, loading again after every failure
// and every closed advert, and, while it is the singleton, pays a watched rewarded video to the
// screen named in ad_page.
//
// The screens it calls lie above it (the pre-level screen, the level changer, later the shop):
// they register what it calls on them at their start-up, so the game's core includes none of them.
class GameManager : public Component {
 public:
  // The shared instance; empty once its object is gone, so the next scene's manager takes over.
  static Ref<GameManager> singleton;

  // What a watched rewarded video pays for `page`; pages are compared with ad_page exactly, in
  // the order they were added, and the first match is paid.
  void addReward(std::string page, std::function<void()> pay);
  // What a finished level asks for: the level changer's fade to the next level.
  void whenLevelFinished(std::function<void()> fade);
  // How the shop puts a kind's saved skin on (kind 0 to 2, then the kind and the skin as
  // decimal text), asked for by the restore at start-up. The shop registers it at its creation,
  // before any start-up runs.
  using ApplySkin = std::function<void(std::int32_t kind, const std::string& objectId, const std::string& skinId)>;
  void whenSkinRestored(ApplySkin apply);

  Ref<SceneObject> bsl;
  Ref<SceneObject> diamond_text;
  Ref<SceneObject> coin_text;
  Ref<SceneObject> root_diamond_text;
  Ref<SceneObject> root_coin_text;
  bool GameStarted = false;
  bool GameEnded = false;
  Ref<SceneObject> Button_Character;
  Ref<SceneObject> Button_Skins;
  Ref<SceneObject> Button_RemoveAd;
  Ref<SceneObject> button_counter;
  Ref<SceneObject> button_keep_goin;
  Ref<SceneObject> restrt_text;
  Ref<SceneObject> button_go;
  Ref<SceneObject> level_text;
  Ref<SceneObject> level_text2;
  float health = 1.0f;
  std::string last_object_damage;
  // The configured advertising ids: creation replaces whatever the scene placed here.
  std::string appID;
  std::string interstitialID;
  std::string videoID;
  std::int32_t main_coin = 0;
  std::int32_t main_diamond = 0;
  Ref<SceneObject> skinsmenu;
  std::int32_t current_level = 0;
  std::int32_t current_object = 0;
  std::int32_t current_skin = 0;
  std::int32_t current_stage = 0;
  // Working fields of the restores at start-up.
  std::vector<std::int32_t> _SKIN_ID;
  std::vector<std::string> keys;
  double boost_count = 0.0;
  Ref<SceneObject> temp_skins_menu;
  Ref<SceneObject> levels;
  bool first_run = false;
  // The advertising client's shared instance; empty in an engine without an ads::AdService.
  std::shared_ptr<ads::AdClient> ad;
  // The page word of the screen that asked for the rewarded video now showing.
  std::string ad_page;

  void StartGame(bool flag);
  void EndGame(std::int32_t type);
  // Writes main_coin and main_diamond into both labels of each currency, the in-play counter
  // and the menu's total, so that neither shows a stale number.
  void showTotals();
  // Rebuilds the skin list of the kind panel named `content` from its skin file: owned skins
  // lose their locks, video progress shows again, the saved choice is marked and put on.
  void kazulet(const std::shared_ptr<save::KvsFile>& type, const std::string& content);
  // Puts the boost panel's captions back from the boost file: the next price and the levels
  // left, or the maximum.
  void get_boosts(const std::shared_ptr<save::KvsFile>& type, const std::string& content);

  // Takes the configured ids and the shared client, adds this manager's event handlers and
  // initialises the client. The handlers hold a Ref: once this manager is gone they do nothing.
  void initVantel();
  void onInterstitialEvent(const std::string& eventName, const std::string& msg);
  void onRewardedVideoEvent(const std::string& eventName, const std::string& msg);
  // What a screen's reward button does: shows the rewarded video for `pageWord` when one is
  // ready, else only asks for one to load.
  void requestRewardedVideo(const std::string& pageWord);

  void visitFields(FieldVisitor& v) override;
  void onCreate() override;
  void onStart() override;

 private:
  void soundIfClosed(const std::string& eventName);
  struct Reward {
    std::string page;
    std::function<void()> pay;
  };

  void restoreLevel();
  void loadCurrencyTotals();
  void showCrashScreen();
  void restoreShop();
  // Takes the locks off a saved skin's button and gives its caption; nullptr while it stays
  // locked (its video progress shown) or when its layout is no lock.
  SceneObject* unlockSavedSkin(SceneObject& button, const std::shared_ptr<save::KvsFile>& type, const std::string& key);
  void markRestoredSkin(SceneObject& button, SceneObject& caption, const std::string& content);

  std::vector<Reward> rewards_;
  std::function<void()> fadeToNextLevel_;
  ApplySkin applySkin_;
};

}  // namespace topple
