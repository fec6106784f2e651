#pragma once

namespace topple {
class Engine;
}

namespace topple::render {

struct FrameDrawList;

// A system of a layer above the renderer that adds its own part to the frame (the particles, the
// interface): the RenderSystem asks every system of the engine that is one, after it has put in
// the camera, the light and the meshes, so the renderer knows nothing of what they draw from.
class FrameContributor {
 public:
  virtual void contribute(Engine& engine, FrameDrawList& out) = 0;

 protected:
  ~FrameContributor() = default;
};

}  // namespace topple::render
