#pragma once
// The gameplay options: in-game help and the cheats switch. Leaving it applies nothing: both are
// read where they are used.

#include "frontend/OptionsPage.h"

class ContextGameplayOptions : public OptionsPage {
 public:
  ContextGameplayOptions();
};
