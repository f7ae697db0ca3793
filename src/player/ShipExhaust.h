#pragma once
// Interface for a later folder: effects/ExhaustSpaceship implements it.
// What a ship sees of the glow and trail behind its engine, which the effects folder builds and
// the effects seam makes. The owner sets position, rotation (the exhaust points along its roll
// + π) and the steering fields below every frame before ticking it; at thrust 1 they are the
// defaults.

#include <cstdint>

#include "render/Renderable.h"

class ShipExhaust : public Renderable {
 public:
  // Shows the glow of a player colour, 0 to 3; 4 or more is fatal.
  virtual void colorizeExhaust(std::int32_t colorIndex) = 0;
  // Hides the trail until its particles next come round (a respawned ship shows no stale trail).
  virtual void clearParticles() = 0;

  // --- steering, set by the owner every frame ---
  float glowScaleX = 1.0f;    // thrust
  float glowScaleY = 1.0f;    // nozzle width / glow skin height
  float nozzleWidth = 16.0f;  // 16 × the owner's size, times the thrust above 1
  float trailLength = 60.0f;  // 60 × thrust
  float thrust = 1.0f;        // flicker strength
};
