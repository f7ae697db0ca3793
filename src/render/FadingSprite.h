#pragma once
// A renderable with a text label's delay, lifetime and fades but no text, such as a splash
// picture: it ticks its children, fades its own alpha and marks itself deleted at the end.

#include "render/Renderable.h"

class FadingSprite : public Renderable {
 public:
  FadingSprite() = default;

  // The children's tick first; then the delay, and the age (not limited) with the alpha of the
  // fades while the lifetime lasts. A fade-out longer than the lifetime starts at once.
  void tick(double time, double dt) override;
  // Nothing while waiting; otherwise the renderable's own drawing.
  void render() override;

  // Set by the creator; the meanings of a text label's fields.
  bool bDeleteWhenDone = true;
  double delay = 0.0;
  double lifetime = 999999.0;
  double fadeInTime = 0.0;
  double fadeOutTime = 0.0;
  double age = 0.0;
};
