/*
 * Tests the registered renderers against the main camera's frustum and tells objects when they
 * drop out of view. Renderers carry their own index into the list, which makes removal quick but
 * means that index and list must change together.
 */
#include "platform/render/visibility_system.h"

#include <optional>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/frustum.h"
#include "platform/render/mesh_renderer.h"

namespace topple::render {
namespace {

bool isSeen(const MeshRenderer& renderer, const Frustum& frustum) {
  const std::optional<Bounds> bounds = renderer.worldBounds();
  return bounds && frustum.intersects(*bounds);
}

}  // namespace

void VisibilitySystem::updateVisibility(Engine& engine) {
  std::optional<Frustum> frustum;
  if (const Camera* camera = Camera::main(engine)) frustum.emplace(camera->projectionMatrix() * camera->viewMatrix());

  // Decide for all first, then deliver: handlers may disable or add renderers.
  turnedInvisible_.clear();
  // visible_ still holds the last update's answer here, so it is compared before it is
  // overwritten.
  for (MeshRenderer* renderer : renderers_) {
    const bool visible = frustum && isSeen(*renderer, *frustum);
    if (renderer->visible_ && !visible) turnedInvisible_.emplace_back(renderer);
    renderer->visible_ = visible;
  }
  // An earlier handler may have destroyed or disabled a renderer, so each one is looked up and
  // checked again.
  for (const Ref<MeshRenderer>& ref : turnedInvisible_)
    if (MeshRenderer* renderer = ref.get(); renderer && renderer->isActiveAndEnabled())
      deliverBecameInvisible(*renderer);
}

void VisibilitySystem::deliverBecameInvisible(MeshRenderer& renderer) {
  // A handler may add components to the object or destroy its neighbours.
  receivers_.clear();
  // Collected first because a handler that adds a component would change the list being walked.
  for (const auto& c : renderer.object().components())
    if (c->type().implements(Hook::BecameInvisible)) receivers_.emplace_back(c.get());
  for (const Ref<Component>& ref : receivers_)
    if (Component* c = ref.get(); c && c->isActiveAndEnabled()) c->onBecameInvisible();
}

void VisibilitySystem::add(MeshRenderer& renderer) {
  if (renderer.visibilitySlot_ != MeshRenderer::notRegistered) return;
  renderer.visibilitySlot_ = renderers_.size();
  renderers_.push_back(&renderer);
}

void VisibilitySystem::remove(MeshRenderer& renderer) {
  const std::size_t slot = renderer.visibilitySlot_;
  if (slot == MeshRenderer::notRegistered) return;
  // The last renderer fills the gap, so nothing else moves. When the last one is itself removed it
  // is briefly given its own slot again, which is why notRegistered is set at the end.
  renderers_[slot] = renderers_.back();
  renderers_[slot]->visibilitySlot_ = slot;
  renderers_.pop_back();
  renderer.visibilitySlot_ = MeshRenderer::notRegistered;
}

}  // namespace topple::render
