#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "platform/render/gl_mesh_batches.h"
#include "platform/render/gl_multisample_target.h"
#include "platform/render/gl_particle_pass.h"
#include "platform/render/gl_pass_timer.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_shadow_pass.h"
#include "platform/render/gl_texture_cache.h"
#include "platform/render/gl_ui_pass.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_quality.h"

namespace topple::render {

// Draws frames with OpenGL 3.3 core or OpenGL ES 3.0 into the current context's framebuffer:
// the sun's shadow map (one draw, only when a caster or the view box changed), the sky, the lit
// meshes (one instanced draw per batch), the particles (one draw), then the interface (one draw
// per batch), timing each pass on the GPU where the context can. Meshes are wound as Mesh says and seen
// through a left-handed view as Camera makes it. The same list gives the same pixels.
class GlBackend final : public RenderBackend {
 public:
  // Made once the context is current; throws std::runtime_error when the context lacks a GL
  // function or a shader does not build (with the compiler's log).
  explicit GlBackend(GlFlavour flavour);

  void drawFrame(const FrameDrawList& frame, glm::ivec2 pixelSize) override;
  // Reads the framebuffer drawFrame drew into; call it before the window's swap.
  TextureData readPixels() override;
  int lastDrawCalls() const override;
  // The last frame's draw calls per pass (the shadow pass's are none when its map was kept).
  const PerPass<int>& lastPassDrawCalls() const { return passDrawCalls_; }
  // GPU milliseconds per pass of a recent frame; none without timer queries (gpuTimesAvailable).
  const std::optional<PerPass<double>>& gpuTimes() const { return timer_.lastFrame(); }
  bool gpuTimesAvailable() const { return timer_.available(); }
  // Times the passes from the next frame on; off until asked for (GlPassTimer::setEnabled).
  void timePasses(bool on) { timer_.setEnabled(on); }
  // From the next frame on; the shadow map's size follows it (shadowMapSize).
  void setQuality(RenderQuality quality) { quality_ = quality; }
  // Texels a side of the shadow map the last frame used.
  int shadowMapSide() const { return shadow_.mapSize(); }

 private:
  // Loads the GL entry points before any member below makes a GL object.
  struct FunctionLoader {
    FunctionLoader() { loadGlFunctions(); }
  };

  void drawSky(const FrameDrawList& frame, float aspect);
  void drawMeshes(const FrameDrawList& frame);

  FunctionLoader loader_;
  GlProgram<skyShader> skyProgram_;
  GlProgram<meshShader> meshProgram_;
  GlTextureCache textures_;
  GlMeshBatches meshes_;
  GlShadowPass shadow_;
  GlParticlePass particles_;
  GlUiPass ui_;
  GlMultisampleTarget multisample_;
  GlPassTimer timer_;
  VertexArrayName emptyVertexArray_ = VertexArrayName::create();  // the sky's triangle comes from gl_VertexID
  SamplerName meshSampler_ = SamplerName::create();
  GLuint target_ = 0;
  glm::ivec2 pixelSize_{0};
  PerPass<int> passDrawCalls_{};
  RenderQuality quality_ = RenderQuality::High;
};

}  // namespace topple::render
