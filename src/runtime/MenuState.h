#pragma once
// What every menu screen shares for the life of one engine: how the user navigates the menus now,
// the frame of the last change, and the reading-order layout values that the newest menu set. The
// engine owns it, so a rebuild of the engine (the language change) starts from these values again.

#include <cstdint>

#include "runtime/ReadingOrderLayout.h"

enum MenuNavigationMode : std::int32_t {
  // Mouse or touch: the pointer goes where the user puts it.
  MENU_NAVIGATION_POINTER = 1,
  // Keyboard or joystick: the menus move the pointer from item to item.
  MENU_NAVIGATION_KEYS = 2,
};

struct MenuState {
  MenuNavigationMode navigationMode = MENU_NAVIGATION_POINTER;
  // The engine's frame number at the last change of navigationMode; -1 before the first.
  std::int32_t navigationModeFrame = -1;
  // Left to right until the first menu is built.
  ReadingOrderLayout readingOrderLayout;
};
