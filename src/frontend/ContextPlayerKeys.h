#pragma once
// One player's six keys: up, down, left, right, fire and missile. Its items do all the work: a
// captured code is taken from every other binding before it is stored.

#include <cstdint>

#include "frontend/OptionsPage.h"

class ContextPlayerKeys : public OptionsPage {
 public:
  // player: 1 or 2.
  explicit ContextPlayerKeys(std::int32_t player);
};
