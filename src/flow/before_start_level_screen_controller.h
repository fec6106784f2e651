#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace topple {

class Fire;
class SceneObject;

// The screen between levels. Here: building the chosen shooter kind (prism 0, circle 1, cube 2)
// from its templates, handing its bullet template and body to the gun, and remembering the kind
// in the main save file.
class BeforeStartLevelScreenController : public Component {
 private:
  // What the last tag search of RemoveShooterPrefab found.
  std::vector<Ref<SceneObject>> RemoveShooterByTag;
  glm::vec3 ShooterStartPos{5.0f, 1.2f, 14.0f};
  // Where the bullet template waits, out of play; the level changer spares objects here.
  glm::vec3 bullet_pos{100.0f, 100.0f, 100.0f};
  Ref<Fire> FireController;

 public:
  std::int32_t character = 0;
  // Seconds left on the continue countdown.
  float time = 0.0f;

 private:
  float scale = 1.0f;
  std::int32_t last_selected_skin = 1;
  Ref<SceneObject> temp_bullet;

 public:
  // Aim mode has been granted for the current level.
  bool aim_ads = false;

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

 private:
  void buildKind();
};

}  // namespace topple
