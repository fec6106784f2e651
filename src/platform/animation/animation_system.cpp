#include "platform/animation/animation_system.h"

#include "platform/animation/animator.h"

namespace topple::animation {

void AnimationSystem::add(Animator& animator) { animators_.emplace_back(&animator); }

void AnimationSystem::remove(Animator& animator) {
  std::erase_if(animators_, [&animator](const Ref<Animator>& a) { return !a || a.get() == &animator; });
}

void AnimationSystem::animate(Engine&) {
  // Events run game code, which may enable, disable or destroy animators: walk a copy, and skip
  // those that are gone or no longer live by their turn.
  const std::vector<Ref<Animator>> turn = animators_;
  for (const Ref<Animator>& ref : turn)
    if (Animator* animator = ref.get(); animator != nullptr && animator->isActiveAndEnabled()) animator->animate();
}

void AnimationSystem::sceneCleared(Engine&) { animators_.clear(); }

}  // namespace topple::animation
