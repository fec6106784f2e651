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
  ~GlUiPass();
  GlUiPass(const GlUiPass&) = delete;
  GlUiPass& operator=(const GlUiPass&) = delete;

  // Returns its draw calls.
  int render(const std::vector<UiBatch>& batches, GlTextureCache& textures);

 private:
  GlProgram program_;
  GLuint vertexArray_ = 0;
  GLuint buffer_ = 0;
  GLuint sampler_ = 0;
};

}  // namespace topple::render
