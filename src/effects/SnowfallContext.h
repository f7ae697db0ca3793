#pragma once
// The layer of snow the main menu draws over itself. It is never pushed: the application globals
// make it once (by its screen name) and keep it, and the main menu names it as its overlay, so it
// falls only while the menu is on top. Its camera never moves, so the snow covers the screen.

#include "render/Context.h"

class Snowfall;

class SnowfallContext : public Context {
 public:
  // A plain layer with the snowfall on its own camera.
  SnowfallContext();

  Snowfall* snowfall;  // the one child
};
