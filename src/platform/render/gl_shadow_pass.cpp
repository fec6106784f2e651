/*
 * Keeps a depth texture of the scene's shadow casters and redraws it when something it depends on
 * has changed. render compares this frame's caster poses and light matrix with those of the last
 * drawing, then skips, redraws from the buffer already on the GPU, or uploads new world-space
 * triangles first. Model-space corners are carried from one upload to the next, so a moving mesh
 * is transformed again but not triangulated again.
 */
#include "platform/render/gl_shadow_pass.h"

#include <stdexcept>

#include "platform/render/mesh_geometry.h"
#include "platform/render/shadow_projection.h"

namespace topple::render {

GlShadowPass::GlShadowPass(GlFlavour flavour) : program_(flavour) {
  glBindTexture(GL_TEXTURE_2D, depthTexture_.id());
  // Linear filtering of a comparison gives each lookup a 2x2 blend of lit and shadowed.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A lookup then returns the outcome of a comparison instead of a depth: 1 where the reference is
  // at or nearer than the stored depth, which means lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  // The texture needs storage before the completeness check below. The size is only a start:
  // render resizes to what it is asked for, and the attachment stands because the texture name
  // stays the same.
  resize(256);

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_.id(), 0);
  // There is no colour attachment, so drawing and reading colour are both turned off.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) throw std::runtime_error("the shadow map's framebuffer is incomplete");

  glBindVertexArray(vertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, casterBuffer_.id());
  glEnableVertexAttribArray(0);
  // The vertex array remembers the buffer bound now, so later uploads into the same buffer name
  // need no new pointer.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
  glBindVertexArray(0);
}

// New storage has undefined contents, so clearing drawn_ makes the next render fill it even if
// nothing moved.
void GlShadowPass::resize(int mapSize) {
  mapSize_ = mapSize;
  drawn_ = false;
  glBindTexture(GL_TEXTURE_2D, depthTexture_.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, mapSize, mapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
}

int GlShadowPass::render(const FrameDrawList& frame, int mapSize) {
  if (mapSize != mapSize_) resize(mapSize);
  const glm::mat4 lightViewProjection = shadowViewProjection(frame, mapSize_);
  takeCasterPoses(frame, framePoses_);
  // The comparison is exact and depends on batch order. When only the light's matrix differs, the
  // map is redrawn without an upload, as the buffer is in world space.
  const bool castersMoved = !drawn_ || framePoses_ != poses_;
  if (!castersMoved && lightViewProjection == lightViewProjection_) return 0;
  lightViewProjection_ = lightViewProjection;
  if (castersMoved) {
    // Swapping keeps the capacity of both sets of vectors; the old poses are overwritten at the
    // next call.
    std::swap(poses_, framePoses_);
    uploadCasters(frame);
  }
  drawMap();
  drawn_ = true;
  return casterVertices_ > 0 ? 1 : 0;
}

// Skips the same batches as uploadCasters, so the poses describe just what is in the buffer. The
// counts matter: meshes A and B with 1 and 2 instances, or 2 and 1, could give the same flat list
// of three matrices.
void GlShadowPass::takeCasterPoses(const FrameDrawList& frame, CasterPoses& out) const {
  out.meshes.clear();
  out.counts.clear();
  out.models.clear();
  for (const MeshBatch& batch : frame.meshes) {
    if (batch.mesh == nullptr || batch.instances.empty()) continue;
    out.meshes.emplace_back(batch.meshStamp, batch.faceMaterial);
    out.counts.push_back(batch.instances.size());
    for (const MeshInstance& instance : batch.instances) out.models.push_back(instance.model);
  }
}

// Looks among this upload's meshes, then the previous upload's, and triangulates only if both lack
// the key. The map node is moved across, so no corners are copied, and references to other entries
// stay valid.
const std::vector<glm::vec3>& GlShadowPass::cornersOf(const MeshBatch& batch) {
  const auto key = std::make_pair(batch.meshStamp, batch.faceMaterial);
  if (auto kept = corners_.find(key); kept != corners_.end()) return kept->second;
  auto [it, added] = spareCorners_.try_emplace(key);
  if (added) {
    // Stamps tell meshes apart here, so unstamped ones with the same material would share one
    // entry.
    if (batch.meshStamp == 0) throw std::invalid_argument("mesh batch of '" + batch.mesh->name + "' has no mesh stamp");
    for (const MeshVertex& vertex : flatShadedTriangles(*batch.mesh, batch.faceMaterial))
      it->second.push_back(vertex.position);
  }
  return corners_.insert(spareCorners_.extract(it)).position->second;
}

void GlShadowPass::uploadCasters(const FrameDrawList& frame) {
  // The meshes of the last upload move aside; those still cast are taken back, the rest go.
  std::swap(corners_, spareCorners_);
  corners_.clear();
  worldCorners_.clear();
  for (const MeshBatch& batch : frame.meshes) {
    if (batch.mesh == nullptr || batch.instances.empty()) continue;
    const std::vector<glm::vec3>& corners = cornersOf(batch);
    for (const MeshInstance& instance : batch.instances)
      for (const glm::vec3& corner : corners)
        worldCorners_.push_back(glm::vec3(instance.model * glm::vec4(corner, 1.0f)));
  }
  spareCorners_.clear();
  // A cube of 12 triangles has 36 corners; 10 instances of it make 360 vertices in the one draw.
  casterVertices_ = static_cast<GLsizei>(worldCorners_.size());
  glBindBuffer(GL_ARRAY_BUFFER, casterBuffer_.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(worldCorners_.size() * sizeof(glm::vec3)), worldCorners_.data(),
               GL_DYNAMIC_DRAW);
}

void GlShadowPass::drawMap() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
  glViewport(0, 0, mapSize_, mapSize_);
  glDisable(GL_SCISSOR_TEST);
  // glClear obeys both the scissor test and the depth mask, so these are set before it. Clearing
  // also comes before the early return, so that casters which have gone leave no shadow behind.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  if (casterVertices_ == 0) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Open meshes (the floor plane) cast from either side; the slope-scaled offset and the colour
  // pass's normal offset keep lit faces from shadowing themselves.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes depths away from the light by 2 times the triangle's depth slope plus 4 of the smallest
  // depth steps: a slope of 0.001 per texel adds 0.002 and those steps.
  glPolygonOffset(2.0f, 4.0f);
  program_.use();
  program_.set("lightViewProjection", lightViewProjection_);
  glBindVertexArray(vertexArray_.id());
  glDrawArrays(GL_TRIANGLES, 0, casterVertices_);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace topple::render
