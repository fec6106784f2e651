/*
 * Turns a pair of GLSL sources into one linked program, or an exception carrying the driver's log.
 * buildProgram compiles the vertex stage, then the fragment stage, attaches both and links. Each
 * step asks GL for its status, since GL itself reports a bad shader only when asked.
 */
#include "platform/render/gl_program.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace topple::render {
namespace {

// GLSL wants #version ahead of all other code, so this goes in front of the source text. The ES
// fragment language has no default precision for floats, hence the second line there.
const char* versionPrefix(GlFlavour flavour) {
  return flavour == GlFlavour::Core33 ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
}

// GL's length counts the closing null and is 0 without a log, so the buffer holds at least one
// byte. Returning through c_str() cuts the text at that null.
std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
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

ShaderName compile(GlFlavour flavour, GLenum stage, const ShaderSource& source) {
  const char* text = stage == GL_VERTEX_SHADER ? source.vertex : source.fragment;
  const char* parts[] = {versionPrefix(flavour), text};
  ShaderName shader = ShaderName::create(stage);
  // Null lengths tell GL that both parts end in a null; it joins them in order.
  glShaderSource(shader.id(), 2, parts, nullptr);
  glCompileShader(shader.id());
  GLint ok = GL_FALSE;
  glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  throw std::runtime_error(std::string("shader ") + source.name +
                           (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                           " does not compile: " + shaderLog(shader.id()));
}

}  // namespace

ProgramName buildProgram(GlFlavour flavour, const ShaderSource& source) {
  // The shaders are deleted as this returns: GL keeps an attached shader until its program goes.
  const ShaderName vertex = compile(flavour, GL_VERTEX_SHADER, source);
  const ShaderName fragment = compile(flavour, GL_FRAGMENT_SHADER, source);
  ProgramName program = ProgramName::create();
  glAttachShader(program.id(), vertex.id());
  glAttachShader(program.id(), fragment.id());
  glLinkProgram(program.id());
  GLint ok = GL_FALSE;
  // Mismatches between the two stages' interfaces show up here, after each has compiled alone.
  glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  throw std::runtime_error(std::string("shader ") + source.name + " does not link: " + programLog(program.id()));
}

}  // namespace topple::render
