#pragma once

#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/gl_program.h"

namespace topple::render {

// Every particle in one instanced draw: a square facing the camera, unlit, alpha blended over
// the scene, depth tested but not written so particles never hide each other.
class GlParticlePass {
 public:
  explicit GlParticlePass(GlFlavour flavour);

  // Returns its draw calls: none without particles.
  int render(const FrameDrawList& frame);

 private:
  GlProgram<particleShader> program_;
  VertexArrayName vertexArray_ = VertexArrayName::create();
  BufferName buffer_ = BufferName::create();
};

}  // namespace topple::render
