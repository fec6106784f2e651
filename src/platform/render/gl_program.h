#pragma once

#include <glm/glm.hpp>

#include "platform/render/gl_functions.h"
#include "platform/render/sdl_window.h"
#include "platform/render/shader_sources.h"

namespace topple::render {

// A linked shader program in the current context. Building it throws std::runtime_error with
// the program's name, the failing stage and the compiler's or linker's log.
class GlProgram {
 public:
  GlProgram(GlFlavour flavour, const ShaderSource& source);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void use() const { glUseProgram(id_); }
  // Setters for the program in use; a name the linker dropped is ignored, as GL ignores -1.
  void set(const char* name, int value) const { glUniform1i(location(name), value); }
  void set(const char* name, float value) const { glUniform1f(location(name), value); }
  void set(const char* name, const glm::vec3& value) const { glUniform3fv(location(name), 1, &value.x); }
  void set(const char* name, const glm::mat4& value) const {
    glUniformMatrix4fv(location(name), 1, GL_FALSE, &value[0][0]);
  }

 private:
  GLint location(const char* name) const { return glGetUniformLocation(id_, name); }

  GLuint id_ = 0;
};

}  // namespace topple::render
