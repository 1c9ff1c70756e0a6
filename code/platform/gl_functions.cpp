/*
 * Defines one function pointer per entry in the list, null until load() fills them in from the
 * current context; load stops at the first name SDL cannot resolve.
 */
#include "platform/gl_functions.h"

#include <SDL.h>

namespace plat::gl {

#define PLAT_GL_DEFINE(ret, name, args) ret(APIENTRY* name) args = nullptr;
PLAT_GL_FUNCTIONS(PLAT_GL_DEFINE)
#undef PLAT_GL_DEFINE

const char* load() {
#define PLAT_GL_LOAD(ret, name, args)                                            \
  name = reinterpret_cast<ret(APIENTRY*) args>(SDL_GL_GetProcAddress("gl" #name)); \
  if (!name) return "gl" #name;
  PLAT_GL_FUNCTIONS(PLAT_GL_LOAD)
#undef PLAT_GL_LOAD
  return nullptr;
}

}  // namespace plat::gl
