#pragma once
// The maker's logo on black, the first thing after loading: it fades in over a quarter second,
// fades out from 2 s to 2.5 s and is gone; the screen stays black until the splash ends at 3.5 s of
// its own clock. A skip key or a pointer press ends it at once.

#include "render/Context.h"

class LogoSplashContext : public Context {
 public:
  static constexpr double DURATION = 3.5;
  static constexpr double LOGO_LIFETIME = 2.5;
  static constexpr double LOGO_FADE_IN = 0.25;
  static constexpr double LOGO_FADE_OUT = 0.5;

  // Black, skippable, without the pointer, with the logo as its one child, which deletes itself
  // at the end of its lifetime.
  LogoSplashContext();

  // Logs "Showing the logo splash."
  void onActivate(bool bFirst) override;
};
