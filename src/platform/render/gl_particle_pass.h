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
  ~GlParticlePass();
  GlParticlePass(const GlParticlePass&) = delete;
  GlParticlePass& operator=(const GlParticlePass&) = delete;

  // Returns its draw calls: none without particles.
  int render(const FrameDrawList& frame);

 private:
  GlProgram program_;
  GLuint vertexArray_ = 0;
  GLuint buffer_ = 0;
};

}  // namespace topple::render
