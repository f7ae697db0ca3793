#pragma once
// Interface for a later folder: effects/BeamStrip implements it.
// What a chain shot sees of its visible strip (the lightning bolt, the plasma beam), which the
// effects folder builds and the effects seam makes. The shot appends it as a child, and on every
// client-side frame hides it unless firing, shapes it, and places it at the muzzle along the aim.

#include "render/Renderable.h"

class ChainStrip : public Renderable {
 public:
  // Lays the strip out along the local x axis from the position, length long; bend bows it
  // sideways and locked picks a texture where the strip has more than one.
  virtual void setShape(float length, float bend, bool locked) = 0;
};
