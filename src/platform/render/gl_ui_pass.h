#pragma once

#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_texture_cache.h"

namespace topple::render {

// The interface over the 3D view: every batch's triangles in order, one draw call per batch,
// alpha blended, without depth. All the frame's vertices share one buffer.
class GlUiPass {
 public:
  explicit GlUiPass(GlFlavour flavour);

  // Returns its draw calls. The vertices are in pixels of a virtual screen of `screenSize`.
  int render(const std::vector<UiBatch>& batches, GlTextureCache& textures, glm::vec2 screenSize);

 private:
  GlProgram<uiShader> program_;
  VertexArrayName vertexArray_ = VertexArrayName::create();
  BufferName buffer_ = BufferName::create();
  SamplerName sampler_ = SamplerName::create();
};

}  // namespace topple::render
