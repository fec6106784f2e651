/*
 * Compiles a vertex and a fragment shader and links them into one program, with the version line
 * chosen by GL flavour. A failing step reads its log, deletes the GL objects made so far and
 * throws. That cleanup has to happen in the constructor, because the destructor doesn't run for an
 * object whose constructor threw.
 */
#include "platform/render/gl_program.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace topple::render {
namespace {

// The version directive has to come before any other code, so this goes first. GLSL ES has no
// default float precision in fragment shaders, hence the extra line there.
const char* versionPrefix(GlFlavour flavour) {
  return flavour == GlFlavour::Core33 ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
}

std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length is 0 when there is no log and otherwise counts the terminating null. Going
  // through c_str() on return drops that null from the string.
  std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  return log.c_str();
}

std::string programLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetProgramInfoLog(program, length, nullptr, log.data());
  return log.c_str();
}

GLuint compile(GlFlavour flavour, GLenum stage, const ShaderSource& source) {
  const char* text = stage == GL_VERTEX_SHADER ? source.vertex : source.fragment;
  const char* parts[] = {versionPrefix(flavour), text};
  const GLuint shader = glCreateShader(stage);
  // Null lengths tell GL that both parts are null-terminated.
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  // Read before the deletion, which takes the log with it.
  const std::string log = shaderLog(shader);
  glDeleteShader(shader);
  throw std::runtime_error(std::string("shader ") + source.name +
                           (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + " does not compile: " + log);
}

}  // namespace

GlProgram::GlProgram(GlFlavour flavour, const ShaderSource& source) {
  const GLuint vertex = compile(flavour, GL_VERTEX_SHADER, source);
  GLuint fragment = 0;
  // The vertex shader already exists here and only a local variable knows it, so a failing
  // fragment stage has to delete it before passing the error on.
  try {
    fragment = compile(flavour, GL_FRAGMENT_SHADER, source);
  } catch (...) {
    glDeleteShader(vertex);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vertex);
  glAttachShader(id_, fragment);
  glLinkProgram(id_);
  // The program keeps what it needs; the shaders go once it no longer holds them.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return;
  const std::string log = programLog(id_);
  glDeleteProgram(id_);
  throw std::runtime_error(std::string("shader ") + source.name + " does not link: " + log);
}

GlProgram::~GlProgram() { glDeleteProgram(id_); }

}  // namespace topple::render
