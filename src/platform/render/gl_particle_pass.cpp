#include "platform/render/gl_particle_pass.h"

#include <cstddef>

namespace topple::render {
namespace {

// Quads go to the GPU as they lie in the list: centre and size in one vec4, then the colour.
static_assert(sizeof(ParticleQuad) == 8 * sizeof(float) && offsetof(ParticleQuad, size) == 3 * sizeof(float) &&
              offsetof(ParticleQuad, color) == 4 * sizeof(float));

}  // namespace

GlParticlePass::GlParticlePass(GlFlavour flavour) : program_(flavour) {
  glBindVertexArray(vertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleQuad), nullptr);
  glVertexAttribDivisor(0, 1);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleQuad),
                        reinterpret_cast<const void*>(offsetof(ParticleQuad, color)));
  glVertexAttribDivisor(1, 1);
  glBindVertexArray(0);
}

int GlParticlePass::render(const FrameDrawList& frame) {
  if (frame.particles.empty()) return 0;
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.particles.size() * sizeof(ParticleQuad)),
               frame.particles.data(), GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.use();
  program_.set("viewProjection", frame.projection * frame.view);
  // The view's first two rows are the camera's right and up in world space.
  program_.set("cameraRight", glm::vec3(frame.view[0][0], frame.view[1][0], frame.view[2][0]));
  program_.set("cameraUp", glm::vec3(frame.view[0][1], frame.view[1][1], frame.view[2][1]));
  glBindVertexArray(vertexArray_.id());
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(frame.particles.size()));
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return 1;
}

}  // namespace topple::render
