/*
 * Expands the function list into one lookup per name and stops at the first null result, leaving
 * the pointers after it unset.
 */
#include "platform/GlFunctions.h"

namespace platform {

bool GlFunctions::load(void* (*loader)(const char* name), std::string* missing) {
#define PLATFORM_GL_LOAD(type, name)            \
  name = reinterpret_cast<type>(loader(#name)); \
  if (!name) {                                  \
    if (missing) *missing = #name;              \
    return false;                               \
  }
  PLATFORM_GL_FUNCTIONS(PLATFORM_GL_LOAD)
#undef PLATFORM_GL_LOAD
  return true;
}

}  // namespace platform
