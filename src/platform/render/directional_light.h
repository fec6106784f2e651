#pragma once

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/render/draw_list.h"

namespace topple::render {

// The scene's sun and sky: light shines along its object's forward (+Z). Its fields are the
// frame's Lighting apart from the direction, with the same defaults, so a scene without a light
// looks the same as one with a light of default fields pointing the default way.
class DirectionalLight : public Component {
 public:
  // The first enabled light on an active object of the engine, in the order lights became
  // enabled; nullptr when there is none. Lights join the engine's ViewSystem, as cameras do.
  static DirectionalLight* main(const Engine& engine);

  // The frame's lighting: this light's fields and its object's direction.
  Lighting lighting() const;
  Lighting& settings() { return settings_; }

  void visitFields(FieldVisitor& v) override;
  void onEnable() override;
  void onDisable() override;

 private:
  Lighting settings_;  // towardsLight is not used: the object's rotation gives the direction
};

}  // namespace topple::render
