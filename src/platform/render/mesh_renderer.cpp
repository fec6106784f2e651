/*
 * Gives a drawn mesh its world box and tells the visibility system when the renderer comes and
 * goes. The filter is looked up on first use and remembered, and worldBounds() builds on it,
 * working the box out again only when the mesh stamp or the transform version differs from the
 * kept one. The VisibilitySystem must exist before a renderer is enabled, since onEnable()
 * registers it only with a system it finds.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/render/texture_cache.h"
#include "platform/render/visibility_system.h"

namespace topple::render {
namespace {

const ComponentRegistration<MeshRenderer> registration("MeshRenderer");

// The axis-aligned box around a box carried through an affine transform.
Bounds transformed(const Bounds& box, const glm::mat4& transform) {
  const glm::vec3 centre(transform * glm::vec4(box.centre(), 1.0f));
  const glm::mat3 linear(transform);
  // Absolute values add up how far the turned box reaches along each world axis: half sizes of 0.5
  // turned 45 degrees about y reach 0.707 in x and z.
  const glm::mat3 magnitude(glm::abs(linear[0]), glm::abs(linear[1]), glm::abs(linear[2]));
  const glm::vec3 halfSize = magnitude * (box.size() * 0.5f);
  return {centre - halfSize, centre + halfSize};
}

}  // namespace

MeshFilter* MeshRenderer::meshFilter() const {
  if (MeshFilter* f = filter_.get()) return f;
  // Repeated on each call while no filter is found, so one added later is picked up.
  filter_ = object().getComponent<MeshFilter>();
  return filter_.get();
}

std::optional<Bounds> MeshRenderer::worldBounds() const {
  const MeshFilter* f = meshFilter();
  const std::uint64_t meshStamp = f ? f->meshStamp() : 0;
  const std::uint64_t transformVersion = object().transformVersion();
  if (meshStamp == boundsMeshStamp_ && transformVersion == boundsTransformVersion_) return worldBounds_;
  // An empty result is kept under the two keys as well, so a renderer without a mesh is not worked
  // out again.
  worldBounds_.reset();
  if (f && f->localBounds()) worldBounds_ = transformed(*f->localBounds(), object().localToWorld());
  boundsMeshStamp_ = meshStamp;
  boundsTransformVersion_ = transformVersion;
  return worldBounds_;
}

void MeshRenderer::visitFields(FieldVisitor& v) {
  v("color", color_);
  v("texture", texture_);
}

std::vector<ContentFault> MeshRenderer::contentFaults() const {
  if (auto problem = textureProblem(*this, texture_)) return {{"", "/texture", *problem}};
  return {};
}

void MeshRenderer::onEnable() {
  if (auto* visibility = engine().system<VisibilitySystem>()) visibility->add(*this);
}

void MeshRenderer::onDisable() {
  if (auto* visibility = engine().system<VisibilitySystem>()) visibility->remove(*this);
  // Leaving the view by being switched off is silent: the game removes objects that turn
  // invisible, and a marker it merely hides must survive that.
  visible_ = false;
}

}  // namespace topple::render
