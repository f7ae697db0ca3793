#pragma once
// The loading screen's stand-in: with no assets to load it does the loader's first and last
// duties in its first turn. It applies the configuration (the full-screen option taken from the
// graphics device, as the loader does), registers the starfield textures of the persistent
// background, calls Global::initPostLoader and finishes.

#include "render/StandInScreen.h"

class StandInLoader : public StandInScreen {
 public:
  StandInLoader();

  void tickContents(double time, double dt) override;
};
