#pragma once
// The engine mode. It changes one step at a time, so going from running to frozen passes through
// paused and everything that listens hears both steps.

#include <cstdint>

enum XafMode : std::int32_t {
  MODE_FROZEN = 1,  // the graphics device is lost or being reset: nothing is ticked or drawn
  MODE_PAUSED = 2,  // the window is inactive: turns draw, and tick only with bTickWhilePaused
  MODE_OK = 3,      // normal running
};
