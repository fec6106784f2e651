#pragma once

#include <glm/glm.hpp>

#include "platform/render/gl_mesh_batches.h"
#include "platform/render/gl_multisample_target.h"
#include "platform/render/gl_particle_pass.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_shadow_pass.h"
#include "platform/render/gl_texture_cache.h"
#include "platform/render/gl_ui_pass.h"
#include "platform/render/render_backend.h"

namespace topple::render {

// Draws frames with OpenGL 3.3 core or OpenGL ES 3.0 into the current context's framebuffer:
// the sun's shadow map, the sky, the lit meshes (one instanced draw per batch), the particles
// (one draw), then the interface (one draw per batch). Meshes are wound as Mesh says and seen
// through a left-handed view as Camera makes it. The same list gives the same pixels.
class GlBackend final : public RenderBackend {
 public:
  // Made once the context is current; throws std::runtime_error when the context lacks a GL
  // function or a shader does not build (with the compiler's log).
  explicit GlBackend(GlFlavour flavour);

  void drawFrame(const FrameDrawList& frame, glm::ivec2 pixelSize) override;
  // Reads the framebuffer drawFrame drew into; call it before the window's swap.
  TextureData readPixels() override;
  int lastDrawCalls() const override { return drawCalls_; }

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
  VertexArrayName emptyVertexArray_ = VertexArrayName::create();  // the sky's triangle comes from gl_VertexID
  SamplerName meshSampler_ = SamplerName::create();
  GLuint target_ = 0;
  glm::ivec2 pixelSize_{0};
  int drawCalls_ = 0;
};

}  // namespace topple::render
