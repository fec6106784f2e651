/*
 * Empties the current context's GL error flags and reports them as one exception, which places a
 * failed call somewhere between the previous check and this one.
 */
#include "platform/render/gl_error_check.h"

#include <stdexcept>
#include <string>

#include "platform/render/gl_functions.h"

namespace topple::render {
namespace {

std::string errorName(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM:
      return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
      return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
      return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
      return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
      return "GL_OUT_OF_MEMORY";
    // A code not listed above is still reported, by its decimal number.
    default:
      return "GL error " + std::to_string(error);
  }
}

}  // namespace

void throwOnGlErrors(const char* where) {
  std::string errors;
  // A context may hold several flags at once; each read clears one.
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
    errors += (errors.empty() ? "" : ", ") + errorName(error);
  // Thrown only once the loop has cleared the flags, so none is left for the next check to report
  // under the wrong pass.
  if (!errors.empty()) throw std::logic_error(errors + " " + where);
}

}  // namespace topple::render
