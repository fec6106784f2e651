/*
 * Makes each GL entry point a function pointer variable in topple::render, with one X-macro list
 * as the single place that names them. Whoever needs something done per entry point defines a
 * macro taking (type, name), hands it to TOPPLE_GL_FUNCTIONS and gets one expansion per row. The
 * pointer types and the GL constants come from glcorearb.h. A context must be current and
 * loadGlFunctions must have run before any of these names is called. A new entry point needs one
 * row here, and it has to exist in both flavours, because loading fails on the first one a context
 * lacks.
 */
#pragma once

#include <GL/glcorearb.h>

// The GL entry points the backend calls, loaded through SDL from the current context, so one
// list serves GL 3.3 core and GLES 3.0 and nothing links libGL. Only functions both have.
#define TOPPLE_GL_FUNCTIONS(X)                                                 \
  X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                   \
  X(PFNGLATTACHSHADERPROC, glAttachShader)                                     \
  X(PFNGLBEGINQUERYPROC, glBeginQuery)                                         \
  X(PFNGLBINDBUFFERPROC, glBindBuffer)                                         \
  X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                               \
  X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                             \
  X(PFNGLBINDSAMPLERPROC, glBindSampler)                                       \
  X(PFNGLBINDTEXTUREPROC, glBindTexture)                                       \
  X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                               \
  X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                           \
  X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                               \
  X(PFNGLBUFFERDATAPROC, glBufferData)                                         \
  X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                                   \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                 \
  X(PFNGLCLEARPROC, glClear)                                                   \
  X(PFNGLCLEARCOLORPROC, glClearColor)                                         \
  X(PFNGLCOLORMASKPROC, glColorMask)                                           \
  X(PFNGLCOMPILESHADERPROC, glCompileShader)                                   \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                   \
  X(PFNGLCREATESHADERPROC, glCreateShader)                                     \
  X(PFNGLCULLFACEPROC, glCullFace)                                             \
  X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                   \
  X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                         \
  X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                   \
  X(PFNGLDELETEQUERIESPROC, glDeleteQueries)                                   \
  X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                       \
  X(PFNGLDELETESAMPLERSPROC, glDeleteSamplers)                                 \
  X(PFNGLDELETESHADERPROC, glDeleteShader)                                     \
  X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                 \
  X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                         \
  X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                           \
  X(PFNGLDEPTHMASKPROC, glDepthMask)                                           \
  X(PFNGLDISABLEPROC, glDisable)                                               \
  X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                         \
  X(PFNGLDRAWARRAYSINSTANCEDPROC, glDrawArraysInstanced)                       \
  X(PFNGLDRAWBUFFERSPROC, glDrawBuffers)                                       \
  X(PFNGLENABLEPROC, glEnable)                                                 \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)               \
  X(PFNGLENDQUERYPROC, glEndQuery)                                             \
  X(PFNGLFINISHPROC, glFinish)                                                 \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)               \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                     \
  X(PFNGLFRONTFACEPROC, glFrontFace)                                           \
  X(PFNGLGENBUFFERSPROC, glGenBuffers)                                         \
  X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                                 \
  X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                               \
  X(PFNGLGENQUERIESPROC, glGenQueries)                                         \
  X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                             \
  X(PFNGLGENSAMPLERSPROC, glGenSamplers)                                       \
  X(PFNGLGENTEXTURESPROC, glGenTextures)                                       \
  X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                               \
  X(PFNGLGETERRORPROC, glGetError)                                             \
  X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                       \
  X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                           \
  X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                     \
  X(PFNGLGETQUERYOBJECTUIVPROC, glGetQueryObjectuiv)                           \
  X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                             \
  X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                       \
  X(PFNGLGETSTRINGPROC, glGetString)                                           \
  X(PFNGLGETSTRINGIPROC, glGetStringi)                                         \
  X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                         \
  X(PFNGLISTEXTUREPROC, glIsTexture)                                           \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                       \
  X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                       \
  X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                                   \
  X(PFNGLREADBUFFERPROC, glReadBuffer)                                         \
  X(PFNGLREADPIXELSPROC, glReadPixels)                                         \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample) \
  X(PFNGLSAMPLERPARAMETERIPROC, glSamplerParameteri)                           \
  X(PFNGLSCISSORPROC, glScissor)                                               \
  X(PFNGLSHADERSOURCEPROC, glShaderSource)                                     \
  X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                         \
  X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                   \
  X(PFNGLUNIFORM1FPROC, glUniform1f)                                           \
  X(PFNGLUNIFORM1IPROC, glUniform1i)                                           \
  X(PFNGLUNIFORM2FVPROC, glUniform2fv)                                         \
  X(PFNGLUNIFORM3FVPROC, glUniform3fv)                                         \
  X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                             \
  X(PFNGLUSEPROGRAMPROC, glUseProgram)                                         \
  X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)                       \
  X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                       \
  X(PFNGLVIEWPORTPROC, glViewport)

namespace topple::render {

// Turns a row such as X(PFNGLCLEARPROC, glClear) into `extern PFNGLCLEARPROC glClear;`. The
// semicolon belongs to the macro because the list puts nothing between its rows. With extern this
// only declares the pointer, so any number of sources can include the header, while each pointer
// needs exactly one definition in the program to link.
#define TOPPLE_GL_DECLARE(type, name) extern type name;
// Expanded inside the namespace, so an unqualified glClear(...) in topple::render finds the
// variable and calls through whatever address it holds at that moment. Being variables with
// linkage, they can also be passed by reference as template arguments, as GlGeneratedKind does; a
// type built on them before loading therefore still sees the loaded address when it makes the
// call. The helper macro is dropped right after use, but the list stays defined so that a source
// can expand it in another way.
TOPPLE_GL_FUNCTIONS(TOPPLE_GL_DECLARE)
#undef TOPPLE_GL_DECLARE

// Loads every entry point from the current context. Throws std::runtime_error naming the first
// one the context lacks.
void loadGlFunctions();

}  // namespace topple::render
