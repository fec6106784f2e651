#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/engine_object.h"
#include "platform/engine/engine_system.h"

namespace topple::animation {

class Animator;

// Advances the live animators once per frame, at the engine's animation turn (after the work
// after all per-frame work). The app adds one before the first scene opens
// (engine.addSystem(std::make_unique<animation::AnimationSystem>())): animators join it when they
// are enabled on an active object and leave it when disabled, so the scene is never walked. An
// animator enabled by an event during the turn first advances in the next frame.
class AnimationSystem : public EngineSystem {
 public:
  void add(Animator& animator);
  void remove(Animator& animator);
  // Animators enabled on active objects, in the order they were enabled.
  std::size_t animatorCount() const { return animators_.size(); }

  void animate(Engine& engine) override;
  void sceneCleared(Engine& engine) override;

 private:
  std::vector<Ref<Animator>> animators_;
};

}  // namespace topple::animation
