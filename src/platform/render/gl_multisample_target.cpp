/*
 * Keeps multisampled colour and depth storage matching the frame's size, and copies the colour,
 * averaged to one sample per pixel, into an ordinary framebuffer when the frame is done.
 */
#include "platform/render/gl_multisample_target.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace topple::render {
namespace {

constexpr GLint wantedSamples = 4;

}  // namespace

GlMultisampleTarget::GlMultisampleTarget() {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // A context that offers fewer samples than wanted gets its own maximum.
  samples_ = std::min(wantedSamples, most);
}

void GlMultisampleTarget::bind(glm::ivec2 pixelSize) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
  // The size starts at zero, so the first frame with pixels allocates; later frames of the same
  // size reuse the storage.
  if (pixelSize == size_) return;
  size_ = pixelSize;
  glBindRenderbuffer(GL_RENDERBUFFER, colour_.id());
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, size_.x, size_.y);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_.id());
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, size_.x, size_.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_.id());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.id());
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the multisampled framebuffer of " + std::to_string(size_.x) + "x" +
                             std::to_string(size_.y) + " is incomplete");
}

void GlMultisampleTarget::resolveInto(GLuint target) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  // Resolving cannot scale, so both rectangles are the same. Depth is not copied.
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Binds the target for reading as well as drawing, replacing the multisampled one.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace topple::render
