#pragma once
// The glow behind a ship's engine: a sprite of the player's colour ("exhaustSpaceship" skin 0 to
// 3) that flickers with the thrust, and on the High detail level a trail of ten soft particles
// that leave the nozzle backwards and fade. The particles are recycled in place and start
// inactive, each appearing when its random first cycle runs out.
//
// The owner (the player ship, the hero's ship in cutscenes) sets position, rotation (the exhaust
// points along its roll + π), thrust and the sizes below every frame before ticking it; at thrust
// 1 the sizes are the defaults. A local effect drawing from localRandom.

#include <array>
#include <cstdint>

#include "effects/ExhaustSpaceshipParticle.h"
#include "player/ShipExhaust.h"

class ExhaustSpaceship : public ShipExhaust {
 public:
  static constexpr std::int32_t PARTICLE_COUNT = 10;

  // The defaults, colour 0, and the particles at random phases, spawned but inactive.
  ExhaustSpaceship();

  // Shows skin colorIndex of "exhaustSpaceship"; an index of 4 or more is fatal.
  void colorizeExhaust(std::int32_t colorIndex) override;
  // Hides every particle until its phase next runs out.
  void clearParticles() override;

  // Flickers the glow by sin(64 × time) × min(thrust / 8, 0.25); on High detail the particles move
  // along their trails and fade, those at the end spawning again. Neither the state clock nor
  // children tick.
  void tick(double time, double dt) override;
  // The glow, then (on High detail) the active particles.
  void render() override;

  std::array<ExhaustSpaceshipParticle, PARTICLE_COUNT> particles;
  std::int32_t particleCount = PARTICLE_COUNT;

  // Spawns the particle again from the nozzle with u = 2r - 1 across it (one draw), keeping its
  // phase's overflow.
  void respawn(ExhaustSpaceshipParticle& particle);
};
