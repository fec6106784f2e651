/*
 * Turns clicks in the shop into changed saves, captions, tags and template meshes. A skin click
 * runs from an operation through selectTexture to hey_sexy_lady, which branches on the button's
 * tag to selecting or unlocking; a finished purchase or last video retags the button and sends the
 * same click through again, so it ends in select. The last click lives in skinButton,
 * temp_material, object_name and temp_file, which a rewarded video reads when it pays out later.
 * Restores and shooter builds come in through callbacks registered at creation and touch only the
 * meshes and temp_material before any rebuild. Boosts follow their own path in buyBoost.
 */
#include "shop/main_menu.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/game_sounds.h"
#include "core/scene_contract.h"
#include "core/scene_helpers.h"
#include "core/skins_menu.h"
#include "flow/before_start_level_screen_controller.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "shooting/fire.h"

namespace topple {

// What differs between the kinds in the shop.
struct MainMenu::Kind {
  std::int32_t value;
  // Pointers to members, not to objects, so one static table serves whichever shop instance
  // applies it with this->*.
  std::vector<Material> MainMenu::*materials;
  Ref<render::MeshFilter> MainMenu::*sign;
  Ref<render::MeshFilter> MainMenu::*bullet;
  // Indices into the mesh's face list, the one face of each template that carries the skin.
  // updateFace skips an index past the end of the list.
  int signFace;
  int bulletFace;
  // Held by reference: the table is built once, on the first kindOf call, but reads the file
  // handle as it stands at each use.
  const SaveLoadCache::File& skins;
  const char* signTemplate;
  const char* bulletTemplate;
};

namespace {

// The strings are the names under which the operations are registered, separate from the C++
// names, so renaming a method leaves its string as it was.
const auto registration =
    ComponentRegistration<MainMenu>("MainMenu")
        .operation("SelectPrismTexture", &MainMenu::SelectPrismTexture)
        .operation("SelectcircleTexture", &MainMenu::SelectcircleTexture)
        .operation("SelectcubeTexture", &MainMenu::SelectcubeTexture)
        .operation("RemoveSelectedTagBeforeCreateNewOne", &MainMenu::RemoveSelectedTagBeforeCreateNewOne)
        .operation("click_boost_speed", &MainMenu::click_boost_speed)
        .operation("click_boost_speed_range", &MainMenu::click_boost_speed_range)
        .operation("click_boost_scale", &MainMenu::click_boost_scale)
        .operation("show_tab_panels", &MainMenu::show_tab_panels);

// Indices into skins_menu::boostUpgrades, so they have to keep the order of that table.
constexpr std::size_t speedUpgrade = 0, speedRangeUpgrade = 1, scaleUpgrade = 2;

// The fields of a material's name: "4_2_3" is skin 4 with texture-coordinate scale (2, 3).
std::vector<std::string> nameFields(const std::string& name) { return contract::splitTag(name); }

// Field 1 is the u scale and field 2 the v scale: "4_2_3" gives 2 and 3. A missing or unreadable
// field counts as 1, so plain "4" is drawn unscaled.
float scaleField(const Material& m, std::size_t field) {
  const std::vector<std::string> fields = nameFields(m.name);
  return field < fields.size() ? static_cast<float>(readDecimal(fields[field]).value_or(1)) : 1.0f;
}

// The first material of the list for the skin; a skin without one gets an unnamed material,
// which draws as the renderer's colour would.
Material materialFor(const std::vector<Material>& materials, const std::string& skinId) {
  // Ids are compared as text, so skin "4" matches "4_2_3" but neither "04_1_1" nor "40_1_1".
  const auto found = std::find_if(materials.begin(), materials.end(),
                                  [&](const Material& m) { return nameFields(m.name).front() == skinId; });
  return found == materials.end() ? Material{} : *found;
}

// Replaces one face in a new mesh built from the current one and hands that to the filter. A
// missing filter, mesh or face is skipped silently, so a template that failed to load costs its
// skin but doesn't stop the shop.
void updateFace(const Ref<render::MeshFilter>& filterRef, int index, const Material& m, float x, float y) {
  render::MeshFilter* filter = filterRef.get();
  if (filter == nullptr || !filter->mesh() || index >= static_cast<int>(filter->mesh()->faces.size())) return;
  MeshFace face = filter->mesh()->faces[index];
  // The face gets its own copy of the material, so a later change to temp_material doesn't reach a
  // mesh that already wears it.
  face.material = std::make_shared<const Material>(m);
  face.manualUv = false;
  face.uvFill = UvFill::Fit;
  face.uvScale = {x, y};
  filter->setMesh(withFace(*filter->mesh(), index, std::move(face)));
}

// Null while there is no game manager; each caller checks before use.
GameManager* gameManager() { return GameManager::singleton.get(); }

}  // namespace

const MainMenu::Kind* MainMenu::kindOf(const std::string& kindId) {
  static const Kind kinds[] = {
      {0, &MainMenu::material_prism, &MainMenu::ShooterPrismSign, &MainMenu::ShooterPrismBullet, 0, 0,
       SaveLoadCache::prismskins, "Prefabs/ShooterPrefabs/PrismSign", "Prefabs/ShooterPrefabs/PrismBullet"},
      {1, &MainMenu::material_circle, &MainMenu::ShooterCircleSign, &MainMenu::ShooterCircleBullet, 40, 20,
       SaveLoadCache::circleskins, "Prefabs/ShooterPrefabs/CylinderSign", "Prefabs/ShooterPrefabs/CylinderBullet"},
      {2, &MainMenu::material_cube, &MainMenu::ShooterCubeSign, &MainMenu::ShooterCubeBullet, 2, 2,
       SaveLoadCache::cubeskins, "Prefabs/ShooterPrefabs/CubeSign", "Prefabs/ShooterPrefabs/CubeBullet"}};
  // Just a single digit can name a kind: "1" gives the circle's entry, while "", "01" and "7" give
  // null. Callers take null as no kind and leave the meshes alone.
  const std::optional<std::int32_t> value = kindId.size() == 1 ? readDecimal(kindId) : std::nullopt;
  return value && *value >= 0 && *value < contract::shooterKinds ? &kinds[*value] : nullptr;
}

// The sign and bullet meshes are left out because takeTemplateMeshes fills them, and the last
// click and the purchase values because they are working state.
void MainMenu::visitFields(FieldVisitor& v) {
  v("skinButton", skinButton);
  v("root_diamond_text", root_diamond_text);
  v("material_prism", material_prism);
  v("material_cube", material_cube);
  v("material_circle", material_circle);
  v("bsl", bsl);
  v("speed_button_text", speed_button_text);
  v("speed_range_button_text", speed_range_button_text);
  v("scale_button_text", scale_button_text);
  v("go_coin_text", go_coin_text);
}

void MainMenu::onCreate() {
  // The meshes come first, since the callbacks registered next write to them and updateFace would
  // quietly drop a skin meant for an empty reference.
  takeTemplateMeshes();
  registerWithScreens();
}

void MainMenu::onStart() {
  setLabel(go_coin_text, std::to_string(SaveLoadCache::Load(SaveLoadCache::main, "coin")));
  setLabel(root_diamond_text, std::to_string(SaveLoadCache::Load(SaveLoadCache::main, "diamond")));
}

void MainMenu::takeTemplateMeshes() {
  for (const char* id : {"0", "1", "2"}) {
    // Dereferenced unchecked: the three ids must stay valid kinds for kindOf.
    const Kind& kind = *kindOf(id);
    auto filterOf = [this](const char* path) -> render::MeshFilter* {
      SceneObject* shooterTemplate = engine().loadResource(path);
      return shooterTemplate ? shooterTemplate->getComponent<render::MeshFilter>() : nullptr;
    };
    this->*kind.sign = filterOf(kind.signTemplate);
    this->*kind.bullet = filterOf(kind.bulletTemplate);
  }
}

void MainMenu::registerWithScreens() {
  // The callbacks capture a Ref instead of this, since the manager and the screen may hold them
  // longer than the shop lives; each looks the shop up again and does nothing once it is gone.
  const Ref<MainMenu> self(this);
  // Both apply a kind's skin through the operation of that kind; any kind but 0 and 1 is the cube's.
  auto apply = [self](std::int32_t kind, const std::string& objectId, const std::string& skinId, bool rebuild) {
    MainMenu* shop = self.get();
    if (shop == nullptr) return;
    if (kind == 0) shop->gm_SelectPrismTexture(objectId, skinId, rebuild);
    else if (kind == 1) shop->gm_SelectcircleTexture(objectId, skinId, rebuild);
    else shop->gm_SelectcubeTexture(objectId, skinId, rebuild);
  };
  if (GameManager* manager = gameManager()) {
    // A restore asks for a rebuild, as no build is under way. The callback for a building kind
    // below passes false, because it already runs inside a build and must not start another.
    manager->whenSkinRestored([apply](std::int32_t kind, const std::string& objectId, const std::string& skinId) {
      apply(kind, objectId, skinId, true);
    });
    // The arguments are read when the reward is paid, not here, so they are the button, file and
    // counts that the last unlock click left behind.
    manager->addReward("skin", [self] {
      if (MainMenu* shop = self.get())
        shop->get_skin(shop->skinButton.get(), shop->temp_file, shop->video_max, shop->video_count, shop->object_path);
    });
  }
  if (BeforeStartLevelScreenController* screen = bsl.get())
    screen->whenBuildingKind([apply](std::int32_t kind, const std::string& kindId, const std::string& skinId) {
      apply(kind, kindId, skinId, false);
    });
}

void MainMenu::onEnable() {
  BeforeStartLevelScreenController* screen = bsl.get();
  ui::Button* button = screen ? screen->character_button.get() : nullptr;
  if (button == nullptr) return;
  const Ref<MainMenu> self(this);
  characterListener_ = button->clicked().addListener([self] {
    if (MainMenu* shop = self.get())
      if (BeforeStartLevelScreenController* s = shop->bsl.get()) s->SelectCharacther(false, nullptr, "");
  });
}

void MainMenu::onDisable() {
  BeforeStartLevelScreenController* screen = bsl.get();
  if (ui::Button* button = screen ? screen->character_button.get() : nullptr) button->clicked().removeAllListeners();
}

void MainMenu::SelectPrismTexture(bool clicked) { selectTexture(material_prism, clicked); }
void MainMenu::SelectcircleTexture(bool clicked) { selectTexture(material_circle, clicked); }
void MainMenu::SelectcubeTexture(bool clicked) { selectTexture(material_cube, clicked); }

void MainMenu::selectTexture(const std::vector<Material>& materials, bool clicked) {
  // Without a click everything stays from the last one and `materials` is not looked at. That is
  // why a purchase or reward of any kind can finish through SelectPrismTexture(false).
  if (clicked) {
    const auto* events = engine().system<ui::EventSystem>();
    skinButton = events ? events->lastClicked() : Ref<SceneObject>();
    SceneObject* button = skinButton.get();
    if (button == nullptr) return;
    temp_material = materialFor(materials, button->name());
    SceneObject* panel = button;
    // The kind's id is the name of the panel a fixed number of parents above the button. If the
    // hierarchy is too shallow the name stays empty, which kindOf rejects.
    for (int up = 0; panel != nullptr && up < contract::skinButtonPanelDepth; ++up) panel = panel->parent();
    object_name = panel ? panel->name() : std::string();
  }
  hey_sexy_lady(temp_material, scaleField(temp_material, 1), scaleField(temp_material, 2), skinButton.get(),
                object_name);
}

void MainMenu::hey_sexy_lady(const Material& m, float x, float y, SceneObject* s, const std::string& name) {
  if (s == nullptr) return;
  // Selected skins take the same way as available ones. Purchases and rewards rely on it: they tag
  // the button as selected first and then repeat the click. Any other tag is ignored.
  if (s->tag() == contract::tag::skinAvailable || s->tag() == contract::tag::skinSelected) select(m, x, y, *s, name);
  else if (s->tag() == contract::tag::skinNotAvailable) unlock(*s, name);
}

void MainMenu::select(const Material& m, float x, float y, SceneObject& s, const std::string& name) {
  ButtonText = skins_menu::firstLabel(s);
  // Has to run before the button is tagged below, or it would demote the new selection too. A
  // freshly bought button is already tagged as selected, so it is reset here and then set again.
  RemoveSelectedTagBeforeCreateNewOne();
  if (const Kind* kind = kindOf(name)) {
    gm_skins(m, x, y, name);
    // Set before saveSelection, which writes the kind's last selected skin into temp_file.
    temp_file = kind->skins;
    object_path = kind->skins ? kind->skins->path().string() : std::string();
  }
  if (ui::Text* label = ButtonText.get()) label->setText(skins_menu::selectedCaption);
  s.setTag(contract::tag::skinSelected);
  saveSelection(name, s.name());
  // Comes after the meshes and the saves are updated, so the rebuild finds both the new skin and
  // the new selection.
  if (BeforeStartLevelScreenController* screen = bsl.get()) screen->SelectCharacther(true, nullptr, name);
}

void MainMenu::saveSelection(const std::string& kindId, const std::string& skinId) {
  // Kind "1" with skin "4" saves 1 and 4 in the main file and 4 in the kind's own file, so each
  // kind remembers its last skin. Text that is not a number is saved as 0.
  SaveLoadCache::Save(SaveLoadCache::main, "current_object", readDecimal(kindId).value_or(0));
  SaveLoadCache::Save(SaveLoadCache::main, "current_skin", readDecimal(skinId).value_or(0));
  if (temp_file) SaveLoadCache::Save(temp_file, "last_selected", readDecimal(skinId).value_or(0));
}

void MainMenu::RemoveSelectedTagBeforeCreateNewOne() {
  for (SceneObject* selected : engine().findObjectsWithTag(contract::tag::skinSelected)) {
    selected->setTag(contract::tag::skinAvailable);
    if (ui::Text* label = skins_menu::firstLabel(*selected)) label->setText(skins_menu::selectCaption);
  }
}

void MainMenu::unlock(SceneObject& s, const std::string& name) {
  if (const Kind* kind = kindOf(name)) {
    temp_file = kind->skins;
    object_path = kind->skins ? kind->skins->path().string() : std::string();
  }
  // The number of children tells the kind of lock, so adding or removing a child of a skin button
  // changes what a click does. Any other count does nothing.
  if (s.childCount() == contract::videoLockChildren) askForVideo(s);
  else if (s.childCount() == contract::coinLockChildren) buyWithCoins(s, name);
}

void MainMenu::askForVideo(SceneObject& s) {
  // The counts come from the button's own labels and stay in the fields until the reward arrives.
  // With 1 of 3 watched a video is requested; with 3 of 3 none is.
  video_count = skins_menu::labelNumber(s.child(contract::videoWatchedChild));
  video_max = skins_menu::labelNumber(s.child(contract::videoRequiredChild));
  if (video_count >= video_max) return;
  if (GameManager* manager = gameManager()) manager->requestRewardedVideo("skin");
}

void MainMenu::buyWithCoins(SceneObject& s, const std::string& name) {
  coin = SaveLoadCache::Load(SaveLoadCache::main, "coin");
  // The caption doubles as the price tag, so it must be read before showOwnedCaption overwrites
  // it. A balance equal to the price is enough and leaves 0.
  const std::int32_t price = skins_menu::labelNumber(s.child(contract::coinCaptionChild));
  if (coin < price) return;
  coin -= price;
  sounds::play(engine(), sounds::purchase);
  engine().destroy(s.child(contract::coinLockChild));
  skins_menu::showOwnedCaption(s.child(contract::coinCaptionChild), skins_menu::selectCaption);
  // The tag must change before SelectPrismTexture(false) below, or the repeated click would find
  // the skin still locked and go to unlock again.
  s.setTag(contract::tag::skinSelected);
  if (GameManager* manager = gameManager()) {
    manager->main_coin = coin;
    manager->showTotals();
  }
  SaveLoadCache::Save(SaveLoadCache::main, "coin", coin);
  // The pair {-1, -1} marks an owned skin, in place of the required and watched video counts that
  // get_skin stores.
  SaveLoadCache::Save_array(temp_file, s.name(), {-1, -1});
  saveSelection(name, s.name());
  SelectPrismTexture(false);
  skins_menu::setText(go_coin_text.get(), std::to_string(coin));
}

void MainMenu::get_skin(SceneObject* s, const SaveLoadCache::File& file, std::int32_t videoMax, std::int32_t videoCount,
                        const std::string&) {
  if (s == nullptr || !file) return;
  // With 3 required and 1 watched this saves {3, 2}, shows "2" and stops. The next video makes 3,
  // which equals the maximum, and the unlock below replaces the pair with {-1, -1}.
  const std::int32_t watched = videoCount + 1;
  SaveLoadCache::Save_array(file, s->name(), {videoMax, watched});
  skins_menu::setText(s->child(contract::videoWatchedChild), std::to_string(watched));
  if (watched != videoMax) return;
  // Fetched before the locks go, so the lookup can't be upset by their removal.
  SceneObject* caption = s->child(contract::videoCaptionChild);
  for (int lock : {0, contract::videoRequiredChild, contract::videoWatchedChild}) engine().destroy(s->child(lock));
  skins_menu::showOwnedCaption(caption, skins_menu::selectCaption);
  s->setTag(contract::tag::skinSelected);
  SaveLoadCache::Save_array(file, s->name(), {-1, -1});
  temp_file = file;
  saveSelection(object_name, s->name());
  SelectPrismTexture(false);
}

void MainMenu::gm_SelectPrismTexture(const std::string& object_id, const std::string& skin_id, bool rebuild) {
  applySkin(material_prism, object_id, skin_id, rebuild);
}
void MainMenu::gm_SelectcircleTexture(const std::string& object_id, const std::string& skin_id, bool rebuild) {
  applySkin(material_circle, object_id, skin_id, rebuild);
}
void MainMenu::gm_SelectcubeTexture(const std::string& object_id, const std::string& skin_id, bool rebuild) {
  applySkin(material_cube, object_id, skin_id, rebuild);
}

void MainMenu::applySkin(const std::vector<Material>& materials, const std::string& objectId, const std::string& skinId,
                         bool rebuild) {
  // Replaces the last click's material but leaves skinButton and object_name as they are.
  temp_material = materialFor(materials, skinId);
  gm_skins(temp_material, scaleField(temp_material, 1), scaleField(temp_material, 2), objectId);
  if (!rebuild) return;
  if (BeforeStartLevelScreenController* screen = bsl.get()) screen->SelectCharacther(true, nullptr, "");
}

void MainMenu::gm_skins(const Material& m, float x, float y, const std::string& name) {
  const Kind* kind = kindOf(name);
  if (kind == nullptr) return;
  updateFace(this->*kind->sign, kind->signFace, m, x, y);
  updateFace(this->*kind->bullet, kind->bulletFace, m, x, y);
}

void MainMenu::show_tab_panels() {
  BeforeStartLevelScreenController* screen = bsl.get();
  GameManager* manager = gameManager();
  SceneObject* tabs = screen ? childOf(screen->SkinsUI, contract::kindTabsChild) : nullptr;
  SceneObject* menu = manager ? manager->skinsmenu.get() : nullptr;
  if (tabs == nullptr || menu == nullptr) return;
  // Tabs and panels are paired by name. A tab without a toggle or without a panel of its name is
  // passed over.
  for (SceneObject* tab : tabs->children()) {
    const auto* toggle = tab->getComponent<ui::Toggle>();
    if (SceneObject* panel = toggle ? menu->find(tab->name()) : nullptr) panel->setActive(toggle->isOn());
  }
}

void MainMenu::click_boost_speed() { buyBoost(speedUpgrade, speed_button_text); }
void MainMenu::click_boost_speed_range() { buyBoost(speedRangeUpgrade, speed_range_button_text); }
void MainMenu::click_boost_scale() { buyBoost(scaleUpgrade, scale_button_text); }

void MainMenu::buyBoost(std::size_t upgrade, const Ref<SceneObject>& caption) {
  const skins_menu::BoostUpgrade& boost = skins_menu::boostUpgrades[upgrade];
  current_diamond = SaveLoadCache::Load(SaveLoadCache::main, "diamond");
  // The prism's level stands for all three kinds, which holds because the loop below writes the
  // same new level to each file.
  boost_count = static_cast<float>(SaveLoadCache::boostLevel(SaveLoadCache::prismboost, boost.key));
  const float c = boost_count;
  // The price grows with the level: going from level 2 to 3 costs three times boostPrice. Exactly
  // enough diamonds will do.
  if ((c + 1) * skins_menu::boostPrice > static_cast<float>(current_diamond)) return;
  const SaveLoadCache::File* files[] = {&SaveLoadCache::prismboost, &SaveLoadCache::circleboost,
                                        &SaveLoadCache::cubeboost};
  float values[3];
  for (int i = 0; i < 3; ++i)
    values[i] = upgrade == scaleUpgrade ? SaveLoadCache::scaleFactor(*files[i])
                                        : SaveLoadCache::firstElement(*files[i], boost.key);
  // Scale is shared, so the prism's factor overwrites the other two before saving; the speeds and
  // ranges keep a value per kind.
  if (upgrade == scaleUpgrade) {
    boost_scale_prism = values[0];
    values[1] = values[2] = values[0];
  } else if (upgrade == speedUpgrade) {
    boost_speed_prism = values[0], boost_speed_circle = values[1], boost_speed_cube = values[2];
  } else {
    boost_speed_range_prism = values[0], boost_speed_range_circle = values[1], boost_speed_range_cube = values[2];
  }
  // At the top level the value fields above have been refreshed, but nothing is saved or charged.
  if (c >= contract::boostMaxLevel) return;
  for (int i = 0; i < 3; ++i)
    SaveLoadCache::save_double(*files[i], boost.key, {static_cast<float>(values[i] + boost.step), c + 1});

  const auto level = static_cast<std::int32_t>(c);
  // The same cost as in the check above, in whole numbers: at level 2, two prices and then one
  // more are taken off.
  const std::int32_t total = current_diamond - level * skins_menu::boostPrice - skins_menu::boostPrice;
  sounds::play(engine(), sounds::purchase);
  SaveLoadCache::Save(SaveLoadCache::main, "diamond", total);
  if (GameManager* manager = gameManager()) {
    manager->main_diamond = total;
    manager->showTotals();
  }
  setLabel(root_diamond_text, skins_menu::formatNumber(current_diamond - (c + 1) * skins_menu::boostPrice));

  // Neither call is passed the new value, so both come after the saves. Scale goes through the
  // pre-level screen, speed and range through the gun on the manager's object.
  if (upgrade == scaleUpgrade) {
    if (BeforeStartLevelScreenController* screen = bsl.get()) screen->set_scale(false);
  } else if (GameManager* manager = gameManager()) {
    if (Fire* gun = manager->object().getComponent<Fire>()) gun->speed_speedrange();
  }
  setLabel(caption, c + 1 == contract::boostMaxLevel ? std::string(boost.maxedByPurchase)
                                                     : skins_menu::purchasedBoostCaption(c + 1));
}

}  // namespace topple
