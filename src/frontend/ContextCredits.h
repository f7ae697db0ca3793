#pragma once
// The credits: a plain menu page over the front end's starfield with the credits roll and the
// program's version in the bottom-right corner. It ends by itself after 124 seconds, even with lines
// still on screen, and any skip key, pointer press or Escape ends it sooner.

#include "frontend/MenuPage.h"

class ContextScrollText;

class ContextCredits : public MenuPage {
 public:
  static constexpr double DURATION = 124.0;

  ContextCredits();

  ContextScrollText* scrollText;  // a child
};
