#pragma once
// The mouse options: which button fires and which launches a missile. The two selectors keep
// the buttons apart: taking the other action's button hands it this one's previous button.

#include "frontend/OptionsPage.h"

class ContextMouseOptions : public OptionsPage {
 public:
  ContextMouseOptions();
};
