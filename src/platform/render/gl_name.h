#pragma once

#include <utility>

#include "platform/render/gl_functions.h"

namespace topple::render {

// Owns one GL object of a kind (a buffer, a texture, a program, ...) in the current context:
// made by create, deleted when its owner goes, moved but never copied. Name 0 is no object.
template <class Kind>
class GlName {
 public:
  GlName() = default;
  template <class... Args>
  static GlName create(Args... args) {
    return GlName(Kind::create(args...));
  }
  ~GlName() { reset(); }
  GlName(GlName&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  GlName& operator=(GlName&& other) noexcept {
    if (this != &other) {
      reset();
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  GlName(const GlName&) = delete;
  GlName& operator=(const GlName&) = delete;

  GLuint id() const { return id_; }

 private:
  explicit GlName(GLuint id) : id_(id) {}
  void reset() {
    if (id_ != 0) Kind::destroy(std::exchange(id_, 0));
  }

  GLuint id_ = 0;
};

// The kinds made and deleted in arrays (glGen*, glDelete*). The entry points are read at each
// call, as they are loaded once a context exists.
template <auto& generate, auto& erase>
struct GlGeneratedKind {
  static GLuint create() {
    GLuint id = 0;
    generate(1, &id);
    return id;
  }
  static void destroy(GLuint id) { erase(1, &id); }
};

struct GlProgramKind {
  static GLuint create() { return glCreateProgram(); }
  static void destroy(GLuint id) { glDeleteProgram(id); }
};

struct GlShaderKind {
  static GLuint create(GLenum stage) { return glCreateShader(stage); }
  static void destroy(GLuint id) { glDeleteShader(id); }
};

using BufferName = GlName<GlGeneratedKind<glGenBuffers, glDeleteBuffers>>;
using VertexArrayName = GlName<GlGeneratedKind<glGenVertexArrays, glDeleteVertexArrays>>;
using TextureName = GlName<GlGeneratedKind<glGenTextures, glDeleteTextures>>;
using SamplerName = GlName<GlGeneratedKind<glGenSamplers, glDeleteSamplers>>;
using FramebufferName = GlName<GlGeneratedKind<glGenFramebuffers, glDeleteFramebuffers>>;
using RenderbufferName = GlName<GlGeneratedKind<glGenRenderbuffers, glDeleteRenderbuffers>>;
using QueryName = GlName<GlGeneratedKind<glGenQueries, glDeleteQueries>>;
using ProgramName = GlName<GlProgramKind>;
using ShaderName = GlName<GlShaderKind>;

}  // namespace topple::render
