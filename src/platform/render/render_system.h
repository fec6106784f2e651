#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/engine_system.h"
#include "platform/render/draw_list.h"
#include "platform/render/pose_history.h"
#include "platform/render/render_backend.h"
#include "platform/render/texture_cache.h"

namespace topple::render {

class MeshFilter;

// Turns the scene into the frame's draw list and hands it to a backend: the main camera's view,
// the scene's directional light, a batch per (mesh, texture) of the renderers the visibility
// system found visible, and what the engine's frame contributors add (the particles, the
// interface). Objects that physics steps move are drawn between their last
// two step poses (PoseHistory), so the app adds this system after the PhysicsWorld: its step turn
// then sees the poses the physics world wrote back.
class RenderSystem : public EngineSystem {
 public:
  // Textures load from assetsDir/textures.
  explicit RenderSystem(const std::filesystem::path& assetsDir);

  // Null: nothing is drawn (headless). pixelSize gives the framebuffer size each frame.
  void setBackend(RenderBackend* backend, std::function<glm::ivec2()> pixelSize);
  // What the frame shows, from the scene as it is now (drawn poses interpolated).
  FrameDrawList buildFrame(Engine& engine);
  // The list of the last draw() that had a backend.
  const FrameDrawList& lastFrame() const { return frame_; }
  // The textures the frame's draws share, for the contributors that draw textured.
  TextureCache& textures() { return textures_; }

  void beginPhysicsStep(Engine&) override { poses_.beginStep(); }
  void stepPhysics(Engine&, float) override { poses_.endStep(); }
  // buildFrame, then the backend's drawFrame, when a backend is set.
  void draw(Engine& engine) override;
  void sceneCleared(Engine&) override { poses_.clear(); }

 private:
  void build(Engine& engine, FrameDrawList& out);
  void addCamera(Engine& engine, FrameDrawList& out);
  void addMeshes(Engine& engine, FrameDrawList& out);
  static void addContributions(Engine& engine, FrameDrawList& out);
  MeshBatch& batchFor(std::vector<MeshBatch>& batches, const MeshFilter& filter, const Material* faceMaterial,
                      const std::shared_ptr<const TextureData>& texture);

  TextureCache textures_;
  PoseHistory poses_;
  RenderBackend* backend_ = nullptr;
  std::function<glm::ivec2()> pixelSize_;
  FrameDrawList frame_;
  // Batches of earlier frames with their instance lists emptied: refilled, they allocate nothing.
  std::vector<MeshBatch> spareBatches_;
};

}  // namespace topple::render
