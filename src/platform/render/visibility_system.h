#pragma once

#include <vector>

#include "platform/engine/engine_object.h"
#include "platform/engine/engine_system.h"

namespace topple {
class Component;
}

namespace topple::render {

class MeshRenderer;

// Decides each frame which renderers the main camera sees: an enabled renderer on an active
// object is visible when its world bounds meet the camera's view volume (Camera::main). A
// renderer without a mesh, or any renderer while there is no main camera, is not visible.
//
// When a renderer that was visible at the last update is not any more, its object's enabled
// components that implement onBecameInvisible get that moment, in their order on the object.
// A renderer that was never seen gets no such moment. Disabling a renderer or deactivating its
// object is not such a moment: it counts as never seen until the next update sees it.
//
// The app adds the system before the first scene opens; renderers enabled before that are not
// known to it.
class VisibilitySystem : public EngineSystem {
 public:
  void updateVisibility(Engine& engine) override;

  // The renderers that are enabled on active objects, in no particular order (for drawing).
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }

  // Called by MeshRenderer when it is enabled and disabled.
  void add(MeshRenderer& renderer);
  void remove(MeshRenderer& renderer);

 private:
  void deliverBecameInvisible(MeshRenderer& renderer);

  std::vector<MeshRenderer*> renderers_;
  // Kept between frames so that a frame allocates nothing.
  std::vector<Ref<MeshRenderer>> turnedInvisible_;
  std::vector<Ref<Component>> receivers_;
};

}  // namespace topple::render
