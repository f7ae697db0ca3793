#pragma once
// The modal box's stand-in, used by the root context's exit confirmation until the front end fills
// MessageBoxSeam: it shows nothing; Enter answers the first button (0) and finishes the box, and
// Escape closes it unanswered.

#include <cstdint>

#include "render/StandInScreen.h"

class StandInMessageBox : public StandInScreen {
 public:
  // Writes -1 into result (when given), as building a box does.
  explicit StandInMessageBox(std::int32_t* result);

  void tickContents(double time, double dt) override;

  std::int32_t* result;
};
