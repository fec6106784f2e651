/*
 * Fills a frame's draw list in a fixed order: camera, light, meshes, then the contributors, which
 * can therefore read what came before them. draw() refills one list frame after frame and passes
 * it to the backend, while buildFrame() fills a fresh one; both take their poses from the same
 * history. Mesh batches of the reused list are emptied into a spare list, from which batchFor()
 * takes before it makes new ones.
 */
#include "platform/render/render_system.h"

#include <glm/ext/matrix_transform.hpp>

#include "platform/engine/engine.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/frame_contributor.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/virtual_screen.h"
#include "platform/render/visibility_system.h"

namespace topple::render {
namespace {

// The scale stands to the right of the pose, so it acts in the object's own space and leaves its
// position alone.
glm::mat4 withDrawnScale(const glm::mat4& pose, const MeshRenderer& renderer) {
  const float scale = renderer.drawnScale();
  return scale == 1.0f ? pose : pose * glm::scale(glm::mat4(1.0f), glm::vec3(scale));
}

}  // namespace

RenderSystem::RenderSystem(const std::filesystem::path& assetsDir) : textures_(assetsDir / textureFolder) {}

void RenderSystem::setBackend(RenderBackend* backend, std::function<glm::ivec2()> pixelSize) {
  backend_ = backend;
  pixelSize_ = std::move(pixelSize);
}

FrameDrawList RenderSystem::buildFrame(Engine& engine) {
  FrameDrawList frame;
  build(engine, frame);
  return frame;
}

void RenderSystem::draw(Engine& engine) {
  // Leaving before build() keeps lastFrame() as it was.
  if (backend_ == nullptr) return;
  build(engine, frame_);
  const glm::ivec2 pixels =
      pixelSize_ ? pixelSize_() : glm::ivec2(render::virtualScreenWidth, render::virtualScreenHeight);
  backend_->drawFrame(frame_, pixels);
}

void RenderSystem::build(Engine& engine, FrameDrawList& out) {
  addCamera(engine, out);
  const DirectionalLight* light = DirectionalLight::main(engine);
  out.lighting = light ? light->lighting() : Lighting{};
  addMeshes(engine, out);
  addContributions(engine, out);
}

void RenderSystem::addCamera(Engine& engine, FrameDrawList& out) {
  const Camera* camera = Camera::main(engine);
  out.hasCamera = camera != nullptr;
  if (camera == nullptr) {
    // The list is reused, so the last camera's values must be overwritten.
    out.view = out.projection = glm::mat4(1.0f);
    out.cameraPosition = glm::vec3(0.0f);
    return;
  }
  // As Camera::viewMatrix, from the drawn pose; the object's scale does not reach the view.
  const glm::mat4 pose = poses_.drawnMatrix(camera->object(), engine.physicsStepFraction()) * camera->drawnOffset();
  // The pose's columns are read as position (3), forward (2) and up (1); normalizing the two axes
  // drops their scale.
  const glm::vec3 eye(pose[3]);
  out.view = glm::lookAtLH(eye, eye + glm::normalize(glm::vec3(pose[2])), glm::normalize(glm::vec3(pose[1])));
  out.projection = camera->projectionMatrix();
  out.cameraPosition = eye;
}

void RenderSystem::addMeshes(Engine& engine, FrameDrawList& out) {
  // Comes before the early return below, so without a visibility system the mesh list is empty and
  // not the last frame's.
  for (MeshBatch& batch : out.meshes) {
    batch.instances.clear();
    batch.mesh.reset();  // a spare holds on to no mesh or texture the scene has let go
    batch.texture.reset();
    spareBatches_.push_back(std::move(batch));
  }
  out.meshes.clear();
  const VisibilitySystem* visibility = engine.system<VisibilitySystem>();
  if (visibility == nullptr) return;
  const float fraction = engine.physicsStepFraction();
  for (const MeshRenderer* renderer : visibility->renderers()) {
    const MeshFilter* filter = renderer->isVisible() ? renderer->meshFilter() : nullptr;
    if (filter == nullptr || filter->mesh() == nullptr) continue;
    const glm::mat4 pose = withDrawnScale(poses_.drawnMatrix(renderer->object(), fraction), *renderer);
    // The reference from batchFor() is used at once, because the next call may grow the vector and
    // move its batches. A filter that lists two face materials adds three instances in the same
    // pose: one in the renderer's colour for the faces without a material, and one for each
    // material.
    batchFor(out.meshes, *filter, nullptr, textures_.get(renderer->texture()))
        .instances.push_back({pose, renderer->color() * renderer->drawnTint()});
    for (const Material* material : filter->materialsOnFaces())
      batchFor(out.meshes, *filter, material, textures_.get(material->texture))
          .instances.push_back({pose, material->color * renderer->drawnTint()});
  }
}

// Colour is no part of the match, as each instance carries its own. Face materials are compared by
// address, so two with equal contents still get separate batches.
MeshBatch& RenderSystem::batchFor(std::vector<MeshBatch>& batches, const MeshFilter& filter,
                                  const Material* faceMaterial, const std::shared_ptr<const TextureData>& texture) {
  // Batches are few (one per mesh and texture in view): a look along them beats hashing.
  for (auto it = batches.rbegin(); it != batches.rend(); ++it)
    if (it->meshStamp == filter.meshStamp() && it->faceMaterial == faceMaterial && it->texture == texture) return *it;
  if (spareBatches_.empty()) {
    batches.emplace_back();
  } else {
    batches.push_back(std::move(spareBatches_.back()));
    spareBatches_.pop_back();
  }
  MeshBatch& batch = batches.back();
  // A spare still has its old stamp and face material, so these are set anew; its instance list is
  // already empty.
  batch.mesh = filter.mesh();
  batch.meshStamp = filter.meshStamp();
  batch.texture = texture;
  batch.faceMaterial = faceMaterial;
  return batch;
}

void RenderSystem::addContributions(Engine& engine, FrameDrawList& out) {
  out.particles.clear();
  out.ui.clear();
  // By index: a contributor may add a system of its own on its turn.
  for (std::size_t i = 0; i < engine.systems().size(); ++i)
    if (auto* contributor = dynamic_cast<FrameContributor*>(engine.systems()[i].get()))
      contributor->contribute(engine, out);
}

}  // namespace topple::render
