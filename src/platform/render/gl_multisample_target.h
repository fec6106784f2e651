#pragma once

#include <glm/glm.hpp>

#include "platform/render/gl_name.h"

namespace topple::render {

// A multisampled colour and depth framebuffer the frame is drawn into and then resolved from:
// edges of boxes against the sky come out smooth instead of stair-stepped.
class GlMultisampleTarget {
 public:
  GlMultisampleTarget();

  // Binds it for drawing at `pixelSize`, reallocating when the size changed.
  void bind(glm::ivec2 pixelSize);
  // Resolves what was drawn into framebuffer `target` of the same size and binds that.
  void resolveInto(GLuint target) const;

 private:
  FramebufferName framebuffer_ = FramebufferName::create();
  RenderbufferName colour_ = RenderbufferName::create();
  RenderbufferName depth_ = RenderbufferName::create();
  GLsizei samples_ = 0;
  glm::ivec2 size_{0};
};

}  // namespace topple::render
