#pragma once
// The game's title logo: a glow, the logo, and a subtitle with its own glow 130 units below. The
// glows pulse between half and full alpha; the subtitle unfolds, stays three seconds and folds
// away, flipping every four seconds between its two pictures (the second one the holiday
// edition's own).

#include "render/FadingSprite.h"

class TitleLogo : public FadingSprite {
 public:
  // Never fades or ends by itself unless its caller sets fade times; enters state 1.
  TitleLogo();

  // The sprite's fades, the layers' colours and the subtitle's fold.
  void tick(double time, double dt) override;
  // The four layers, glow first.
  void render() override;
  // The logo's transform, then every layer placed by it.
  void updateXform() override;
  // 1 waits 2 s; 2 shows the first subtitle and 3 the second, each for 4 s in turn.
  void onStateChange() override;

  Renderable glow;
  Renderable logo;
  Renderable subtitleGlow;
  Renderable subtitle;
};
