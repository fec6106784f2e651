#pragma once

#include <glm/glm.hpp>

#include "platform/render/draw_list.h"
#include "platform/render/gl_mesh_batches.h"
#include "platform/render/gl_program.h"

namespace topple::render {

// The sun's depth map: every mesh batch drawn once more from the light (shadowViewProjection),
// depth only, into a square depth texture that the colour pass compares against.
class GlShadowPass {
 public:
  static constexpr int mapSize = 2048;

  explicit GlShadowPass(GlFlavour flavour);

  // Renders the map and returns its draw calls; leaves its framebuffer bound.
  int render(const FrameDrawList& frame, const GlMeshBatches& batches);
  const glm::mat4& lightViewProjection() const { return lightViewProjection_; }
  GLuint depthTexture() const { return depthTexture_.id(); }

 private:
  GlProgram<shadowShader> program_;
  TextureName depthTexture_ = TextureName::create();
  FramebufferName framebuffer_ = FramebufferName::create();
  glm::mat4 lightViewProjection_{1.0f};
};

}  // namespace topple::render
