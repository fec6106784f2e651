/*
 * Draws textured, coloured triangles in screen space on top of what is already in the bound
 * framebuffer. The constructor records the vertex layout and sampler settings once; render packs
 * the batches end to end in one buffer, then walks them again in the same order to draw each range
 * with its own texture. Both walks advance the same running offset, which is what ties a batch to
 * its vertices.
 */
#include "platform/render/gl_ui_pass.h"

#include <cstddef>

namespace topple::render {
namespace {

// The attribute pointers below count on this layout: two floats of position, two of uv and four of
// colour, with no padding.
static_assert(sizeof(UiVertex) == 8 * sizeof(float) && offsetof(UiVertex, uv) == 2 * sizeof(float) &&
              offsetof(UiVertex, color) == 4 * sizeof(float));

// With a buffer bound, glVertexAttribPointer takes a byte offset in the guise of a pointer.
const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

GlUiPass::GlUiPass(GlFlavour flavour) : program_(flavour) {
  glBindVertexArray(vertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), byteOffset(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), byteOffset(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), byteOffset(offsetof(UiVertex, color)));
  glBindVertexArray(0);
  // Glyphs are drawn near their baked size: plain bilinear keeps them crisp, and clamping keeps
  // an image's edge from picking up its opposite side.
  glSamplerParameteri(sampler_.id(), GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler_.id(), GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler_.id(), GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(sampler_.id(), GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

int GlUiPass::render(const std::vector<UiBatch>& batches, GlTextureCache& textures, glm::vec2 screenSize) {
  std::size_t total = 0;
  for (const UiBatch& batch : batches) total += batch.vertices.size();
  if (total == 0) return 0;
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
  // Fresh storage each frame lets the driver leave the old one to draws still in flight instead of
  // waiting for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(UiVertex)), nullptr, GL_STREAM_DRAW);
  std::size_t offset = 0;
  for (const UiBatch& batch : batches) {
    // After a batch of 6 vertices the next starts at byte 192 (6 x 32) and is drawn from vertex 6.
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset * sizeof(UiVertex)),
                    static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(UiVertex)), batch.vertices.data());
    offset += batch.vertices.size();
  }

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where the colour
  // factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.use();
  program_.set("image", 0);
  program_.set("screenSize", screenSize);
  // Unit 0 is made active before the loop because textureFor may bind and upload a texture on
  // whichever unit is active.
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, sampler_.id());
  glBindVertexArray(vertexArray_.id());
  int drawCalls = 0;
  offset = 0;
  for (const UiBatch& batch : batches) {
    if (!batch.vertices.empty()) {
      glBindTexture(GL_TEXTURE_2D, textures.textureFor(batch.texture.get()));
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(offset), static_cast<GLsizei>(batch.vertices.size()));
      ++drawCalls;
    }
    offset += batch.vertices.size();
  }
  // A bound sampler overrides the texture's own parameters, so it is taken off unit 0 for whatever
  // draws next.
  glBindSampler(0, 0);
  glDisable(GL_BLEND);
  return drawCalls;
}

}  // namespace topple::render
