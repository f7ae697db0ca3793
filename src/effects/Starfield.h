#pragma once
// The star background: one renderable that covers whatever the current context's camera sees at
// depth 0 with copies of its skin, on a grid fixed in the world, so that a moving camera scrolls
// the stars. The normal variant shows "starfield:0", the hyperspace one "starfieldHyperspace:0".
// The skins reach from their grid point to the next one to the right and upward.
//
// It draws nothing in the mask pass of a TGA screenshot, nothing while its colour's alpha is 0
// (the game's hyperspace layer starts that way) and, as a hyperspace layer, nothing on the Low
// detail level. In the frame in which right Shift + F9 asks for a TGA screenshot it fills its view
// with opaque black instead, so that the picture behind the scene's alpha is plain.
//
// Not a registered class: a local object, the child of the context or actor that made it.

#include <cstdint>

#include "render/Renderable.h"

class Starfield : public Renderable {
 public:
  // The variant's skin by name; a missing skin ends the program.
  explicit Starfield(bool bHyperspace);

  // One draw of the skin per grid point the view rectangle reaches (see above for what draws
  // nothing instead).
  void render() override;

  const bool bHyperspace;  // set at construction: the skin and the detail test
};
