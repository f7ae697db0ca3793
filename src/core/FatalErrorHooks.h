#pragma once
// What services above the core do when the program ends on a fatal error. The engine fills each
// entry when it creates the service behind it and clears the entry when it deletes that service;
// the fatal sequence skips an empty entry.

#include <functional>

#include "core/UString.h"

struct FatalErrorHooks {
  // The engine: raises its shutting-down flag, after which engine mode changes are refused.
  std::function<void()> beginShutdown;
  // The graphics service: saves the current back buffer as a JPEG at the given path without
  // drawing anything new, leaves full-screen mode for a window and releases the device.
  std::function<void(const UString& screenshotPath)> releaseGraphics;
};
