/*
 * Turns one FrameDrawList into pixels by running the passes in a fixed order: shadow map, sky,
 * meshes, particles, interface, then a resolve of the multisampled target into the framebuffer
 * that was bound when drawFrame was called. The passes share one GL context, so what one leaves
 * set, such as the active texture unit, the scissor box or blending, matters to the next.
 * drawFrame also keeps the framebuffer's name, the size and the draw counts in members, which
 * readPixels and lastDrawCalls use afterwards.
 */
#include "platform/render/gl_backend.h"

#include <cstring>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "platform/render/gl_error_check.h"
#include "platform/render/shadow_projection.h"
#include "platform/render/viewport.h"

namespace topple::render {
namespace {

// Each unit number serves twice, as the value of a sampler uniform and as the offset from
// GL_TEXTURE0 when binding, so the shader and the bindings agree.
constexpr GLint albedoUnit = 0;
constexpr GLint shadowUnit = 1;

constexpr std::size_t index(RenderPass pass) { return static_cast<std::size_t>(pass); }

// Without a camera the sky is still a gradient: as seen by a camera tilted up so that the
// screen's bottom edge is the horizon.
glm::mat4 skyWithoutCamera(float aspect) {
  // Degrees from the bottom edge to the top. Tilting up by half of it, 30 degrees, makes `ahead`
  // (0, 0.5, 0.866) and puts the bottom edge at elevation 0.
  constexpr float fieldOfView = 60.0f;
  const glm::vec3 ahead{0.0f, std::sin(glm::radians(fieldOfView / 2)), std::cos(glm::radians(fieldOfView / 2))};
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, 0.1f, 10.0f) *
         glm::lookAtLH(glm::vec3(0.0f), ahead, glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace

GlBackend::GlBackend(GlFlavour flavour)
    : skyProgram_(flavour),
      meshProgram_(flavour),
      shadow_(flavour),
      particles_(flavour),
      ui_(flavour),
      timer_(flavour) {
  // Textures on meshes are seen at every distance and slope: trilinear, and repeated so that
  // planar coordinates beyond 0..1 tile.
  glSamplerParameteri(meshSampler_.id(), GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  // Magnification reads the largest level only, so it takes no mipmap filter.
  glSamplerParameteri(meshSampler_.id(), GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(meshSampler_.id(), GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(meshSampler_.id(), GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void GlBackend::drawFrame(const FrameDrawList& frame, glm::ivec2 pixelSize) {
  // So that an error left by the caller is not blamed on the first pass.
  checkGlErrors("before the frame");
  // Read before any pass binds a framebuffer of its own; the window's is not number 0 on every
  // platform.
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  target_ = static_cast<GLuint>(target);
  // Clamped because readPixels turns the sides into unsigned sizes: (-1, 600) is kept as (0, 600)
  // and gives an empty image.
  pixelSize_ = glm::max(pixelSize, glm::ivec2(0));
  // Zeroed before the early return, so a frame without pixels and a skipped pass both count no
  // draws.
  passDrawCalls_.fill(0);
  // A minimised window may report no pixels at all: there is nothing to draw into.
  if (pixelSize.x <= 0 || pixelSize.y <= 0) return;
  timer_.beginFrame();

  // Comes first because count() is the number of batches prepare kept. It runs without a camera
  // too, which keeps the meshes marked as used.
  meshes_.prepare(frame.meshes);
  const bool drawsMeshes = frame.hasCamera && meshes_.count() > 0;
  checkGlErrors("after uploading the instances");
  if (drawsMeshes) {
    timer_.begin(RenderPass::Shadow);
    passDrawCalls_[index(RenderPass::Shadow)] = shadow_.render(frame, shadowMapSize(pixelSize, quality_));
    timer_.end();
    checkGlErrors("after the shadow pass");
  }

  timer_.begin(RenderPass::Sky);
  multisample_.bind(pixelSize);
  // glClear obeys the scissor box and the depth mask but ignores the viewport, so both are opened
  // first; otherwise parts of the old frame or its depths could remain.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, pixelSize.x, pixelSize.y);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const Viewport screen = fitVirtualScreen(pixelSize);
  const glm::ivec2 origin = screen.glViewportOrigin(pixelSize);
  // From here on drawing stays inside the fitted rectangle, and whatever lies outside it keeps the
  // black of the clear.
  glViewport(origin.x, origin.y, screen.size.x, screen.size.y);
  glScissor(origin.x, origin.y, screen.size.x, screen.size.y);
  glEnable(GL_SCISSOR_TEST);
  checkGlErrors("after clearing the colour target");

  drawSky(frame, screen.virtualSize.x / screen.virtualSize.y);
  timer_.end();
  checkGlErrors("after the sky");
  if (drawsMeshes) {
    timer_.begin(RenderPass::Meshes);
    drawMeshes(frame);
    timer_.end();
    checkGlErrors("after the mesh pass");
  }
  // After the meshes, since particles test against their depth and blend over their colour.
  if (frame.hasCamera && !frame.particles.empty()) {
    timer_.begin(RenderPass::Particles);
    passDrawCalls_[index(RenderPass::Particles)] = particles_.render(frame);
    timer_.end();
    checkGlErrors("after the particle pass");
  }
  timer_.begin(RenderPass::Interface);
  passDrawCalls_[index(RenderPass::Interface)] = ui_.render(frame.ui, textures_, screen.virtualSize);
  timer_.end();
  checkGlErrors("after the interface pass");

  timer_.begin(RenderPass::Resolve);
  // A blit is clipped by the scissor box, so leaving it on would keep the bars around the virtual
  // screen from reaching the target.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  multisample_.resolveInto(target_);
  timer_.end();
  checkGlErrors("after resolving the multisampled target");
  textures_.endFrame();
  meshes_.endFrame();
}

// The resolve is a blit and adds nothing. With a kept shadow map, 1 sky, 12 mesh, 1 particle and 5
// interface draws the total is 19.
int GlBackend::lastDrawCalls() const {
  int total = 0;
  for (int calls : passDrawCalls_) total += calls;
  return total;
}

void GlBackend::drawSky(const FrameDrawList& frame, float aspect) {
  // With the depth test off nothing is written to the depth buffer either, so the meshes drawn
  // later all pass against the cleared depth and cover the sky.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  skyProgram_.use();
  const glm::mat4 viewProjection = frame.hasCamera ? frame.projection * frame.view : skyWithoutCamera(aspect);
  skyProgram_.set("inverseViewProjection", glm::inverse(viewProjection));
  skyProgram_.set("skyTop", frame.lighting.skyTop);
  skyProgram_.set("skyHorizon", frame.lighting.skyHorizon);
  // The core profile refuses to draw without a vertex array bound, even when no input is read from
  // one.
  glBindVertexArray(emptyVertexArray_.id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  passDrawCalls_[index(RenderPass::Sky)] = 1;
}

// Needs prepare and the shadow pass to have run for this frame, as it uses their batches, light
// matrix and map. Blending is still off from drawSky.
void GlBackend::drawMeshes(const FrameDrawList& frame) {
  const Lighting& lighting = frame.lighting;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // outward faces turn clockwise on screen through a left-handed view

  meshProgram_.use();
  meshProgram_.set("viewProjection", frame.projection * frame.view);
  meshProgram_.set("lightViewProjection", shadow_.lightViewProjection());
  // Follows the map's resolution: a texel size of 0.02 gives an offset of 0.03, and a coarser map
  // gets a larger one.
  meshProgram_.set("shadowNormalOffset", 1.5f * shadowTexelSize(lighting, shadow_.mapSize()));
  meshProgram_.set("shadowTexel", 1.0f / static_cast<float>(shadow_.mapSize()));
  meshProgram_.set("towardsLight", glm::normalize(lighting.towardsLight));
  meshProgram_.set("lightColor", lighting.lightColor);
  meshProgram_.set("ambient", lighting.ambient);
  meshProgram_.set("skyHorizon", lighting.skyHorizon);
  meshProgram_.set("cameraPosition", frame.cameraPosition);
  meshProgram_.set("fogStart", lighting.fogStart);
  meshProgram_.set("fogEnd", lighting.fogEnd);
  meshProgram_.set("albedo", albedoUnit);
  meshProgram_.set("shadowMap", shadowUnit);

  // The albedo unit is made active last because the loop's glBindTexture acts on the active unit;
  // in the other order it would replace the shadow map.
  glActiveTexture(GL_TEXTURE0 + shadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadow_.depthTexture());
  glActiveTexture(GL_TEXTURE0 + albedoUnit);
  glBindSampler(albedoUnit, meshSampler_.id());
  for (std::size_t i = 0; i < meshes_.count(); ++i) {
    glBindTexture(GL_TEXTURE_2D, textures_.textureFor(meshes_.batch(i).texture.get()));
    meshes_.draw(i);
    ++passDrawCalls_[index(RenderPass::Meshes)];
  }
  // A bound sampler overrides the filter and wrap settings of any texture on its unit, so it is
  // removed before later passes use unit 0.
  glBindSampler(albedoUnit, 0);
  glDisable(GL_CULL_FACE);
}

TextureData GlBackend::readPixels() {
  TextureData image{pixelSize_.x, pixelSize_.y, 4, {}, newTextureStamp()};
  const std::size_t rowBytes = static_cast<std::size_t>(pixelSize_.x) * 4;
  std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(pixelSize_.y));
  if (bottomUp.empty()) return image;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target_);
  // Rows must be packed without gaps to match rowBytes: at an alignment of 8, a row 3 pixels wide
  // would take 16 bytes instead of 12.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, pixelSize_.x, pixelSize_.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  image.pixels.resize(bottomUp.size());
  // GL returns the bottom row first and the image holds the top row first: at a height of 100, row
  // 0 is copied from row 99.
  for (int row = 0; row < pixelSize_.y; ++row)
    std::memcpy(image.pixels.data() + static_cast<std::size_t>(row) * rowBytes,
                bottomUp.data() + static_cast<std::size_t>(pixelSize_.y - 1 - row) * rowBytes, rowBytes);
  return image;
}

}  // namespace topple::render
