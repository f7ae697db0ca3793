#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

bool hasDisplay() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

void showErrorMessageBox(const std::string& caption, const std::string& text) {
  if (hasDisplay()) {
    SDL_Window* owner = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
      SDL_ShowCursor(SDL_ENABLE);
      owner = SDL_GetKeyboardFocus();
    }
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), owner) == 0) return;
  }
  std::fprintf(stderr, "%s\n%s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
}

}  // namespace platform
