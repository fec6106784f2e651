#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace topple {

// The catch zone below the course: every box that falls into its trigger volume pays a coin, a
// diamond pickup a diamond, both labels of the currency follow, and a visible object vanishes
// in a burst cloned from one of the particle templates. Each landing then runs the
// level-cleared check. The totals stay in the game manager until a level is finished.
class CheckFallBoxes : public Component {
 public:
  static constexpr float burstLifetime = 1.0f;

  std::vector<Ref<SceneObject>> par;
  Ref<SceneObject> diamond_text;
  Ref<SceneObject> coin_text;
  Ref<SceneObject> root_diamond_text;
  Ref<SceneObject> root_coin_text;
  Ref<SceneObject> finish_line;
  std::vector<std::string> lale;

  void visitFields(FieldVisitor& v) override;
  void onTriggerEnter(Collider& other) override;

 private:
  void payFor(SceneObject& landed);
  void burstIfVisible(SceneObject& landed);
};

}  // namespace topple
