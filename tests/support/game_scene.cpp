/*
 * Builds the game scene that tests open, out of parts switched on or off by SceneParts. The build
 * functions stage objects through Stager and leave pointers to them in GameScene, where later
 * functions pick them up to wire components together, so their order in GameContent::buildScene
 * matters. GameSceneTest::open gives the content to the engine and opens scene 0, and
 * saveBeforeStart prepares the save file that must exist before that.
 */
#include "support/game_scene.h"

#include "core/game_manager.h"
#include "core/save_load_cache.h"
#include "core/scene_contract.h"
#include "core/tab_to_start.h"
#include "course/control_line.h"
#include "flow/before_start_level_screen_controller.h"
#include "flow/level_changer.h"
#include "platform/animation/animator.h"
#include "platform/engine/component_registry.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/save/kvs_file.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "shooting/fire.h"
#include "shop/main_menu.h"

namespace topple::testing_support {
namespace tag = contract::tag;

// Null when the scene has no levels object.
SceneObject* GameScene::level(int index) const { return levels ? levels->child(index) : nullptr; }

// Asks the contract for the level active now instead of using a stored pointer, so the answer
// follows a level change.
SceneObject* GameScene::activeBoxes() const {
  return manager ? contract::activeLevelBoxes(manager->engine()) : nullptr;
}

// Finds a skin's button by name, along the path that panelList builds, such as
// "1/Scroll/View/List" for kind 1. Returns null when the shop part is absent or no entry has that
// skin.
SceneObject* GameScene::skinButton(int kind, const std::string& skin) const {
  SceneObject* list = skinsMenu ? skinsMenu->find(std::to_string(kind) + "/Scroll/View/List") : nullptr;
  for (SceneObject* entry : list ? list->children() : std::vector<SceneObject*>{})
    if (SceneObject* button = entry->child(contract::skinButtonChild); button && button->name() == skin) return button;
  return nullptr;
}

// Panel "3" holds the boosts, after the skin lists "0" to "2". Row 0 is speed, row 1 speed range
// and row 2 scale, in the order buildShop creates them.
SceneObject* GameScene::boostButton(int row) const {
  SceneObject* rows = skinsMenu ? skinsMenu->find("3/Scroll/View/List") : nullptr;
  SceneObject* entry = rows ? rows->child(row) : nullptr;
  return entry ? entry->child(contract::boostBuyButtonChild) : nullptr;
}

namespace {

// Stages objects as a scene file would: fields are set before anything runs.
class Stager {
 public:
  explicit Stager(Engine& engine) : engine_(engine) {}

  // A null parent makes the object a root. A build step that passes a GameScene pointer which is
  // not set yet therefore adds a stray root instead of failing.
  SceneObject* object(const std::string& name, SceneObject* parent = nullptr, const char* tag = nullptr) {
    SceneObject* o = engine_.createStaged(name);
    if (tag != nullptr) o->setTag(tag);
    if (parent != nullptr) engine_.stageChild(parent, o);
    else roots.push_back(o);
    return o;
  }
  SceneObject* inactive(const std::string& name, SceneObject* parent) {
    SceneObject* o = object(name, parent);
    o->setActive(false);
    return o;
  }
  template <class T>
  T* add(SceneObject* o) {
    // The engine takes over the new component and returns it as a base pointer; the cast is right
    // because the object behind it is the T made here.
    return static_cast<T*>(
        engine_.stageComponent(o, std::make_unique<T>(), ComponentRegistry::instance().typeFor<T>()));
  }
  // Returns the object and not its Text, because the manager and shop fields that receive labels
  // refer to objects. Callers that need the Text fetch it from the result.
  SceneObject* label(const std::string& name, const std::string& text, SceneObject* parent) {
    SceneObject* o = object(name, parent);
    add<ui::Text>(o)->setText(text);
    return o;
  }

  // Objects without a parent, in order of creation; buildScene returns this list to the engine.
  std::vector<SceneObject*> roots;

 private:
  Engine& engine_;
};

// Level 0 gets the active tag and stays active, while the others are switched off without it.
// "Boxes" is the first child of a level, and tests reach it as child(0).
void buildLevels(Stager& s, GameScene& scene, const SceneParts& parts) {
  scene.levels = s.object("Levels", nullptr, tag::levels);
  for (int i = 0; i < parts.levels; ++i) {
    SceneObject* level = s.object(std::to_string(i), scene.levels);
    SceneObject* boxes = s.object("Boxes", level);
    for (int b = 0; b < parts.boxesPerLevel; ++b) s.object("Box " + std::to_string(b), boxes, "Death_10");
    if (i == 0) level->setTag(tag::activeLevel);
    else level->setActive(false);
  }
}

void buildCourse(Stager& s, GameScene& scene) {
  scene.camera = s.object("Main Camera");
  scene.camera->setPosition({0.0f, 6.0f, 0.0f});
  s.add<render::Camera>(scene.camera);
  scene.muzzle = s.object("Muzzle", nullptr, tag::muzzle);
  scene.muzzle->setPosition({5.0f, 1.2f, 13.0f});
  s.object("Tip", scene.muzzle);
  scene.karakter = s.object("Karakter", nullptr, tag::karakter);
  scene.karakter->setPosition({5.0f, 0.0f, 14.0f});
  scene.finishLine = s.object("FinishLine", nullptr, tag::finishLine);
  scene.finishLine->setPosition({0.0f, 0.5f, 30.0f});
  // The finish line is a trigger with a kinematic body free of gravity, so it stays at z = 30 and
  // notices objects without blocking them.
  s.add<BoxCollider>(scene.finishLine)->setTrigger(true);
  auto* body = s.add<Rigidbody>(scene.finishLine);
  body->setKinematic(true);
  body->setUseGravity(false);
  scene.startLine = s.object("StartLine", nullptr, tag::startLine);
  scene.startLine->setPosition({0.0f, 0.5f, 2.0f});
  scene.tempCubes = s.object("TempCubes");
}

// Needs buildCourse to have run, since the control line is wired to the muzzle and the finish line
// made there.
void buildControlLine(Stager& s, GameScene& scene) {
  scene.controlLineObject = s.object("ControlLine");
  scene.controlLineObject->setPosition({5.0f, 1.0f, 8.0f});
  scene.controlLineObject->setLocalScale({20.0f, 2.0f, 0.3f});
  s.add<BoxCollider>(scene.controlLineObject);
  auto* body = s.add<Rigidbody>(scene.controlLineObject);
  body->setKinematic(true);
  body->setUseGravity(false);
  scene.controlLine = s.add<ControlLine>(scene.controlLineObject);
  scene.controlLine->sign_pos = scene.muzzle;
  scene.controlLine->finish_line = scene.finishLine;
}

// The clip lasts 0.5 s, does not loop and has no curves, so it moves nothing and serves for its
// timing and its events. One string is both its name and its trigger.
animation::Animator* clipAnimator(Stager& s, SceneObject* o, const char* trigger,
                                  std::vector<animation::AnimationEvent> events) {
  auto* animator = s.add<animation::Animator>(o);
  animator->addClip({.name = trigger,
                     .trigger = trigger,
                     .duration = 0.5f,
                     .loop = false,
                     .curves = {},
                     .events = std::move(events)});
  return animator;
}

// The pre-level panel's children in their contract places: 0 to 2 the crash controls, 3 to 5
// the menu, 6 and 7 what a crash hides.
void buildPreLevelPanel(Stager& s, GameScene& scene, GameManager& gm) {
  // Creation order gives the child index, so a new child of the panel belongs at the end; one
  // inserted among the first eight would shift the contract places. "Seconds" does not count,
  // because it sits under the counter.
  SceneObject* counter = s.inactive("Counter", scene.panel);
  scene.countdownLabel = s.add<ui::Text>(s.object("Seconds", counter));
  gm.button_counter = counter;
  gm.restrt_text = s.inactive("Restart", scene.panel);
  SceneObject* keepGoing = s.inactive("KeepGoing", scene.panel);
  scene.keepGoingImage = s.add<ui::Image>(keepGoing);
  scene.keepGoingImage->setColor({0.2f, 0.6f, 0.4f, 1.0f});
  gm.button_keep_goin = keepGoing;
  gm.button_go = s.object("Go", scene.panel);
  gm.Button_Skins = s.object("Skins", scene.panel);
  gm.Button_RemoveAd = s.object("RemoveAd", scene.panel);
  scene.screen->getreward_coin = s.object("RewardCoin", scene.panel);
  scene.coinRewardLabel = s.label("Label", "Get 50 Coin", scene.screen->getreward_coin.get())->getComponent<ui::Text>();
  scene.screen->getreward_diamond = s.object("RewardDiamond", scene.panel);
  scene.diamondRewardLabel =
      s.label("Label", "Get 2 Diamond", scene.screen->getreward_diamond.get())->getComponent<ui::Text>();
  gm.root_coin_text = s.label("CoinTotal", "coin total", scene.panel);
  gm.root_diamond_text = s.label("DiamondTotal", "diamond total", scene.panel);
  gm.level_text2 = s.label("LevelText2", "LEVEL 1", scene.panel);
}

void buildPreLevelScreen(Stager& s, GameScene& scene, GameManager& gm, SceneObject* canvas) {
  SceneObject* beforeStart = s.object("BeforeStart", canvas, tag::beforeStart);
  // Created before the panel is filled, because buildPreLevelPanel stores the two reward buttons
  // in this screen.
  scene.screen = s.add<BeforeStartLevelScreenController>(beforeStart);
  scene.panel = s.inactive("PreLevel", beforeStart);
  s.inactive("Intro", beforeStart);
  scene.hint = s.object("TopBar", beforeStart);
  gm.Button_Character = s.object("Character", scene.hint);
  gm.bsl = scene.panel;
  buildPreLevelPanel(s, scene, gm);
  scene.screen->bsl = scene.panel;
  // Copies references that buildPreLevelPanel has just stored in the manager; placed above that
  // call, these two lines would copy empty ones.
  scene.screen->counter_button = gm.button_counter;
  scene.screen->keepgoin_button = gm.button_keep_goin;
  scene.screen->tts = scene.tapToStart;
}

void buildSkinsScreen(Stager& s, GameScene& scene, SceneObject* canvas) {
  scene.skins = s.inactive("SkinsUI", canvas);
  s.object("Title", scene.skins);
  SceneObject* tabs = s.object("Tabs", scene.skins);
  for (int kind = 0; kind < contract::shooterKinds; ++kind) {
    auto* toggle = s.add<ui::Toggle>(s.object(std::to_string(kind), tabs));
    // The toggles share their parent object as group, and kindTabs holds them in kind order, so
    // its index is the kind.
    toggle->setGroup(tabs);
    scene.kindTabs.push_back(toggle);
  }
  scene.screen->SkinsUI = scene.skins;
}

// Creates the chain name/Scroll/View/List from the outside in and returns the innermost object, to
// which entries are added. skinButton and boostButton search the same path, so the names must
// change together.
SceneObject* panelList(Stager& s, SceneObject* menu, const std::string& name) {
  return s.object("List", s.object("View", s.object("Scroll", s.object(name, menu))));
}

// Stages a locked skin, earned either by videos or by coins; with `videos` above 0 the coin price
// is ignored. The order of the button's children matters, because the counts are found by index:
// in a video entry "Required" is child 1 and "Watched" is child 3.
void buildSkinEntry(Stager& s, SceneObject* list, const std::string& id, int coins, int videos) {
  SceneObject* entry = s.object("Entry " + id, list);
  s.object("Preview", entry);
  SceneObject* button = s.object(id, entry, contract::tag::skinNotAvailable);
  if (videos > 0) {
    s.object("Lock", button);
    s.label("Required", std::to_string(videos), button);
    s.label("Caption", "Watch", button);
    s.label("Watched", "0", button);
  } else {
    s.label("Price", std::to_string(coins), button);
    s.object("CoinIcon", button);
  }
}

// Needs the interface and the skins screen, as it adds its menu under scene.skins and a button
// component to the manager's Character object.
void buildShop(Stager& s, GameScene& scene, GameManager& gm) {
  SceneObject* menu = scene.skinsMenu = s.object("SkinsMenu", scene.skins);
  gm.skinsmenu = menu;
  MainMenu* shop = scene.shop = s.add<MainMenu>(s.object("Shop", scene.canvas));
  shop->bsl = scene.screen;
  scene.screen->character_button = s.add<ui::Button>(gm.Button_Character.get());
  shop->go_coin_text = s.label("ShopCoins", "0", scene.skins);
  shop->root_diamond_text = s.label("ShopDiamonds", "0", scene.skins);
  // Indexed by kind: 0 prism, 1 circle, 2 cube.
  std::vector<Material>* lists[] = {&shop->material_prism, &shop->material_circle, &shop->material_cube};
  for (int kind = 0; kind < contract::shooterKinds; ++kind) {
    SceneObject* list = panelList(s, menu, std::to_string(kind));
    buildSkinEntry(s, list, "1", 0, 0);
    buildSkinEntry(s, list, "2", 100, 0);
    buildSkinEntry(s, list, "3", 0, 3);
    buildSkinEntry(s, list, "4", 50, 0);
    // One material for each of the four entries above, matched by the number before the first
    // underscore. "4_2_3" is the one whose remaining numbers are not 1.
    for (const char* name : {"1_1_1", "2_1_1", "3_1_1", "4_2_3"}) lists[kind]->push_back({name, "", glm::vec4(1.0f)});
  }
  SceneObject* rows = panelList(s, menu, contract::boostPanelName);
  // Pointers to the shop's own fields, so that the loop can fill them. Their order sets the row
  // numbers that boostButton takes.
  Ref<SceneObject>* captions[] = {&shop->speed_button_text, &shop->speed_range_button_text, &shop->scale_button_text};
  for (Ref<SceneObject>* caption : captions) {
    SceneObject* row = s.object("Row", rows);
    s.label("Title", "upgrade", row);
    // The caption is child 0 of the buy button and the diamond icon child 1; a boost at its
    // highest level loses the icon at the next start-up.
    SceneObject* buy = s.object("Buy", row);
    *caption = s.label("Caption", "caption", buy);
    s.object("Diamond", buy);
  }
}

void buildInterface(Stager& s, GameScene& scene, GameManager& gm) {
  SceneObject* canvas = scene.canvas = s.object("Canvas", nullptr, tag::canvas);
  SceneObject* hud = s.object("HUD", canvas);
  gm.level_text = s.label("LevelText", "LEVEL 1", hud);
  gm.coin_text = s.label("CoinCounter", "coins", hud);
  gm.diamond_text = s.label("DiamondCounter", "diamonds", hud);
  scene.healthBar = s.add<ui::Image>(s.object("HealthFill", hud, tag::healthBar));
  scene.outOfHealthPanel = s.inactive("OutOfHealth", s.object("Health", s.object("Panels", canvas)));

  SceneObject* tapScreen = s.object("TapToStart", canvas);
  // Made before the pre-level screen, which takes a reference to it; its own references to that
  // screen are filled in once buildPreLevelScreen has returned.
  scene.tapToStart = s.add<TabToStart>(tapScreen);
  buildPreLevelScreen(s, scene, gm, canvas);
  scene.tapToStart->bsl = &scene.screen->object();
  scene.tapToStart->_bsl = scene.panel;
  scene.tapToStart->Button_Character = gm.Button_Character;
  scene.tapToStart->temp_cubes = scene.tempCubes;

  scene.aimButton = s.object("AimButton", canvas);
  scene.aimImage = s.add<ui::Image>(scene.aimButton);
  scene.aimClick = s.add<ui::Button>(scene.aimButton);
  scene.tapToStart->aim_btn = scene.aimButton;
  scene.screen->aim_btn = scene.aimButton;
  scene.screen->BarFillProgress = scene.healthBar;
  // The gun is an optional part, and when present it was staged before the interface.
  if (scene.gun != nullptr) scene.gun->aim_btn = scene.aimButton;
  buildSkinsScreen(s, scene, canvas);

  scene.crashScreen = s.object("CrashScreen", canvas, tag::crashScreen);
  scene.crashAnimator = clipAnimator(s, scene.crashScreen, contract::crashTrigger, {});
  // Starts disabled, so the crash clip waits until something enables the animator.
  scene.crashAnimator->setEnabled(false);
  // The control line was built before the interface existed, so its references to the bar, the
  // crash screen and the panel are completed here.
  if (scene.controlLine != nullptr) {
    scene.controlLine->BarFillProgress = scene.healthBar;
    scene.controlLine->crashScreen = scene.crashScreen;
    scene.controlLine->bsl = scene.panel;
  }
}

void buildLevelChanger(Stager& s, GameScene& scene) {
  SceneObject* fadeObject = s.object("Fade", scene.canvas);
  // The event sits at 0.5 s, the very end of the clip, and names the LevelChanger component, which
  // is added to the same object just below. Changing the clip's duration means moving the event
  // too.
  scene.fade = clipAnimator(
      s, fadeObject, contract::fadeOutTrigger,
      {{.time = 0.5f, .component = "LevelChanger", .operation = contract::fadeCompleteOperation, .argument = {}}});
  LevelChanger* changer = scene.changer = s.add<LevelChanger>(fadeObject);
  changer->animator = scene.fade;
  changer->tts = scene.tapToStart;
  changer->img = scene.healthBar;
  changer->aim_btn = scene.aimButton;
  changer->finishline = scene.finishLine;
  changer->maincam = scene.camera;
  changer->sign_pos = scene.muzzle;
  changer->karakter = scene.karakter;
  changer->levels = scene.levels;
  changer->temp_cubes = scene.tempCubes;
  // The slide moves its own object, so that the reset of `finishline` does not hide it.
  SceneObject* slider = s.object("FinishLineSlider");
  slider->setPosition({0.0f, 0.0f, 50.0f});
  changer->finish_line = slider;
  changer->start_line = scene.startLine;
  changer->bsl = scene.screen;
  changer->control_line = scene.controlLineObject;
  scene.screen->lc = changer;
}

}  // namespace

// The scene index is ignored, so each scene a test opens is made of the same parts.
std::vector<SceneObject*> GameContent::buildScene(Engine& engine, int) {
  // Starts from empty pointers, so nothing from a scene built earlier is left behind for a part
  // that is switched off.
  scene_ = GameScene{};
  Stager s(engine);
  s.add<SaveLoadCache>(s.object("SaveStore"));
  SceneObject* managerObject = s.object("GameManager", nullptr, tag::gameManager);
  GameManager& gm = *(scene_.manager = s.add<GameManager>(managerObject));
  if (parts_.gun) scene_.gun = s.add<Fire>(managerObject);
  buildLevels(s, scene_, parts_);
  if (parts_.course) buildCourse(s, scene_);
  if (parts_.course && parts_.controlLine) buildControlLine(s, scene_);
  if (parts_.interface) buildInterface(s, scene_, gm);
  // The level changer joins both sides, the canvas and tap screen with the finish line, camera and
  // muzzle, so it is left out unless the interface and the course are both present.
  if (parts_.interface && parts_.course && parts_.levelChanger) buildLevelChanger(s, scene_);
  if (parts_.interface && parts_.shop) buildShop(s, scene_, gm);
  return s.roots;
}

SceneObject* GameContent::loadResource(Engine& engine, std::string_view path) {
  // Objects that a test registers in `resources` win over the repository's templates of the same
  // path. With shooterTemplates off, other paths give null.
  if (auto it = resources.find(path); it != resources.end()) return it->second;
  return parts_.shooterTemplates ? repositoryContent_.loadResource(engine, path) : nullptr;
}

GameScene& GameSceneTest::open(SceneParts parts, int scenes) {
  auto owned = std::make_unique<GameContent>(scenes, parts);
  // The engine becomes the owner in the next statement, so this plain pointer is taken first; it
  // is valid as long as the engine keeps this content.
  content = owned.get();
  engine.setContent(std::move(owned));
  engine.openScene(0);
  return scene();
}

// Writes integers into main.kvs and syncs them to disk. Call it before the scene is opened, since
// start-up is when the saved values are taken in.
void saveBeforeStart(const TempFolder& folder, const std::vector<std::pair<std::string, int>>& values) {
  auto main = save::KvsFile::open(folder / "main.kvs");
  for (const auto& [key, value] : values) main->saveInt(key, value);
  main->sync();
}

}  // namespace topple::testing_support
