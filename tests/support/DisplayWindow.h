#pragma once
// The one window that a display test suite shares: X, D-Bus and Mesa keep allocations they never
// free, so leak checking is paused while it exists, and opening SDL video again and again in one
// process runs out of X connections under the sanitizers.

#include <cstdlib>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/Window.h"

// True when an X display is there to draw on.
inline bool hasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

// Opens the suite's window (null without a display, or with the reason in error).
inline platform::Window* openSuiteWindow(const char* title, std::string* error) {
  if (!hasDisplay()) return nullptr;
#if defined(__SANITIZE_ADDRESS__)
  __lsan_disable();
#endif
  return platform::Window::create(title, 50, 50, 100, 100, error).release();
}

// Closes the suite's window and resumes leak checking.
inline void closeSuiteWindow(platform::Window*& window) {
  delete window;
  window = nullptr;
#if defined(__SANITIZE_ADDRESS__)
  if (hasDisplay()) __lsan_enable();
#endif
}
