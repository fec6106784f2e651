#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/save_load_cache.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/mesh/material.h"
#include "platform/ui/listener_list.h"

namespace topple {

class BeforeStartLevelScreenController;
class SceneObject;

namespace render {
class MeshFilter;
}
namespace ui {
class Text;
}

// The shop. Skins per shooter kind, bought with coins or unlocked by rewarded videos, put on the
// kind's sign and bullet templates as a material on one face of each, and selected; and three
// shot upgrades bought with diamonds in five levels. The skins menu's layout is the one in
// core/scene_contract.h, restored at start-up by the game manager.
//
// It lies above the game manager and the pre-level screen and registers at its creation what
// they call on it: with the game manager the restore's apply and the "skin" reward, with the
// pre-level screen the skin that every shooter build puts on. The six editable meshes are the
// MeshFilters of the shooter templates, taken from the resources at creation.
class MainMenu : public Component {
 public:
  Ref<SceneObject> skinButton;
  Ref<ui::Text> ButtonText;
  Ref<render::MeshFilter> ShooterPrismSign;
  Ref<render::MeshFilter> ShooterPrismBullet;
  Ref<render::MeshFilter> ShooterCircleSign;
  Ref<render::MeshFilter> ShooterCircleBullet;
  Ref<render::MeshFilter> ShooterCubeSign;
  Ref<render::MeshFilter> ShooterCubeBullet;
  Ref<SceneObject> root_diamond_text;
  // Skin materials per kind, named "<skin id>_<u>_<v>".
  std::vector<Material> material_prism;
  std::vector<Material> material_cube;
  std::vector<Material> material_circle;
  Material temp_material;
  std::string object_name;
  std::string object_path;
  SaveLoadCache::File temp_file;
  Ref<BeforeStartLevelScreenController> bsl;
  Ref<SceneObject> speed_button_text;
  Ref<SceneObject> speed_range_button_text;
  Ref<SceneObject> scale_button_text;
  std::int32_t coin = 0;
  std::int32_t video_count = 0;
  std::int32_t video_max = 0;
  float boost_speed_prism = 0.0f;
  float boost_speed_range_prism = 0.0f;
  float boost_scale_prism = 0.0f;
  float boost_speed_circle = 0.0f;
  float boost_speed_range_circle = 0.0f;
  float boost_speed_cube = 0.0f;
  float boost_speed_range_cube = 0.0f;
  float boost_count = 0.0f;
  std::int32_t current_diamond = 0;
  Ref<SceneObject> go_coin_text;

  // Skin-button entries of the three lists: with `clicked` the button that was just clicked,
  // otherwise the last click again.
  void SelectPrismTexture(bool clicked);
  void SelectcircleTexture(bool clicked);
  void SelectcubeTexture(bool clicked);
  // The click dispatcher: an owned skin is selected, a locked one bought or asked a video for.
  void hey_sexy_lady(const Material& m, float x, float y, SceneObject* s, const std::string& name);
  // Credits one watched video to skin button `s`; the last one unlocks and selects it.
  void get_skin(SceneObject* s, const SaveLoadCache::File& file, std::int32_t videoMax, std::int32_t videoCount,
                const std::string& path);
  // Every active button tagged "SELECTED" becomes "Available" and shows "Select".
  void RemoveSelectedTagBeforeCreateNewOne();
  // Put skin `skin_id` of the kind on the meshes of kind `object_id`; with `rebuild`, then have
  // the pre-level screen rebuild the saved kind.
  void gm_SelectPrismTexture(const std::string& object_id, const std::string& skin_id, bool rebuild);
  void gm_SelectcircleTexture(const std::string& object_id, const std::string& skin_id, bool rebuild);
  void gm_SelectcubeTexture(const std::string& object_id, const std::string& skin_id, bool rebuild);
  // Material m with texture-coordinate scale (x, y) on the sign face and the bullet face of kind `name`.
  void gm_skins(const Material& m, float x, float y, const std::string& name);
  void click_boost_speed();
  void click_boost_speed_range();
  void click_boost_scale();
  // Shows the panel of the skins menu whose tab on the skins screen is on, and hides the others.
  void show_tab_panels();

  void visitFields(FieldVisitor& v) override;
  void onCreate() override;
  // The shop's own totals show what the saves hold from the first look; purchases keep them.
  void onStart() override;
  void onEnable() override;
  void onDisable() override;

 private:
  struct Kind;
  static const Kind* kindOf(const std::string& kindId);
  void takeTemplateMeshes();
  void registerWithScreens();
  void selectTexture(const std::vector<Material>& materials, bool clicked);
  void applySkin(const std::vector<Material>& materials, const std::string& objectId, const std::string& skinId,
                 bool rebuild);
  void select(const Material& m, float x, float y, SceneObject& s, const std::string& name);
  void unlock(SceneObject& s, const std::string& name);
  void askForVideo(SceneObject& s);
  void buyWithCoins(SceneObject& s, const std::string& name);
  void saveSelection(const std::string& kindId, const std::string& skinId);
  void buyBoost(std::size_t upgrade, const Ref<SceneObject>& caption);

  ui::ListenerId characterListener_ = 0;
};

}  // namespace topple
