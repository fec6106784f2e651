/*
 * Defines the GL function pointers and fills them by name from the current context.
 */
#include "platform/render/gl_functions.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace topple::render {

// Pointers start out null, so no GL call may be made before loadGlFunctions has run.
#define TOPPLE_GL_DEFINE(type, name) type name = nullptr;
TOPPLE_GL_FUNCTIONS(TOPPLE_GL_DEFINE)
#undef TOPPLE_GL_DEFINE

namespace {

template <class Function>
void load(Function& function, const char* name) {
  function = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
  if (function == nullptr) throw std::runtime_error(std::string("the GL context has no ") + name);
}

}  // namespace

void loadGlFunctions() {
// The string comes from the same token as the pointer, as in load(glClear, "glClear"), so the two
// cannot drift apart.
#define TOPPLE_GL_LOAD(type, name) load(name, #name);
  TOPPLE_GL_FUNCTIONS(TOPPLE_GL_LOAD)
#undef TOPPLE_GL_LOAD
}

}  // namespace topple::render
