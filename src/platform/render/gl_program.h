#pragma once

#include <array>
#include <cstddef>
#include <glm/glm.hpp>
#include <stdexcept>
#include <string_view>

#include "platform/render/gl_flavour.h"
#include "platform/render/gl_functions.h"
#include "platform/render/gl_name.h"
#include "platform/render/shader_sources.h"

namespace topple::render {

// Compiles and links `source` in the current context. Throws std::runtime_error with the
// program's name, the failing stage and the compiler's or linker's log.
ProgramName buildProgram(GlFlavour flavour, const ShaderSource& source);

// A linked program of `source` and its table of uniform locations, filled once as it is built:
// setting a uniform then asks GL for no name (in a browser each such question is a call out of
// the module).
template <const ShaderSource& source>
class GlProgram {
 public:
  // One of the program's uniforms, by a name that must be in source.uniforms: any other name
  // does not compile.
  class Uniform {
   public:
    consteval Uniform(const char* name) : index_(indexOf(name)) {}
    std::size_t index() const { return index_; }

   private:
    static consteval std::size_t indexOf(std::string_view name) {
      for (std::size_t i = 0; i < source.uniforms.size(); ++i)
        if (name == source.uniforms[i]) return i;
      throw std::invalid_argument("not a uniform of this program");
    }

    std::size_t index_;
  };

  explicit GlProgram(GlFlavour flavour) : program_(buildProgram(flavour, source)) {
    for (std::size_t i = 0; i < locations_.size(); ++i)
      locations_[i] = glGetUniformLocation(program_.id(), source.uniforms[i]);
  }

  void use() const { glUseProgram(program_.id()); }
  // Setters for the program in use; a uniform the linker dropped is ignored, as GL ignores -1.
  void set(Uniform uniform, int value) const { glUniform1i(location(uniform), value); }
  void set(Uniform uniform, float value) const { glUniform1f(location(uniform), value); }
  void set(Uniform uniform, const glm::vec2& value) const { glUniform2fv(location(uniform), 1, &value.x); }
  void set(Uniform uniform, const glm::vec3& value) const { glUniform3fv(location(uniform), 1, &value.x); }
  void set(Uniform uniform, const glm::mat4& value) const {
    glUniformMatrix4fv(location(uniform), 1, GL_FALSE, &value[0][0]);
  }

 private:
  GLint location(Uniform uniform) const { return locations_[uniform.index()]; }

  ProgramName program_;
  std::array<GLint, source.uniforms.size()> locations_{};
};

}  // namespace topple::render
