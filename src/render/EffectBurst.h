#pragma once
// The holder of a burst of short-lived particles: an engine object whose children are the
// particles, and which marks itself deleted at the first tick that finds none of them left, for its
// parent's tick pass to destroy. The sprite bursts and the effects' own particle burst derive from
// it and only add the constructor that spreads their particles; each particle ages, animates and
// deletes itself.
//
// Bursts are local effects: they draw from localRandom, are never registered and never replicated.

#include "core/XafBase.h"

class EffectBurst : public XafBase {
 public:
  // The particles still alive go with the burst.
  ~EffectBurst() override;

  // Ticks the particles, destroying those that marked themselves deleted; with none left, marks the
  // burst itself deleted. A burst made without particles therefore goes at its first tick.
  void tick(double time, double dt) override;

  // Where one particle of a fan flies.
  struct FanDraw {
    float angle;     // radians
    float distance;  // world units
  };
  // Places one particle with two draws from localRandom, in this order: A = 2 r1 - 1 in [-1, 1)
  // gives the angle angleCentre + angleSpread / 2 * A, and r2 the distance between distMin and
  // distMax. A partial fan (angleSpread below 2π) shortens the distance by cos(A * π/2), so the
  // particles near its edges fly shorter and the fan's outline curves; a full circle keeps it.
  static FanDraw drawFan(float distMin, float distMax, float angleCentre, float angleSpread);

 protected:
  // An empty burst; the subclass's constructor appends the particles, each as the last child.
  EffectBurst() = default;
};
