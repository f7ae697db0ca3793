#pragma once
// The super missile's exhaust trail: twenty sprites blown backwards from the tail, those spawned
// near the edges of the tail dying sooner, each spawning again at the tail when its life is over.
// The particles are recycled in place and are not children. The missile sets the width once and
// the position, direction and speed every frame, and calls resetParticles when it is set up.
// A local effect drawing from localRandom.

#include <array>
#include <cstdint>

#include "core/Vector3f.h"
#include "effects/ExhaustParticle.h"
#include "player/MissileExhaust.h"

class Exhaust : public MissileExhaust {
 public:
  static constexpr std::int32_t PARTICLE_COUNT = 20;

  // The defaults; the particles wait for resetParticles.
  Exhaust();

  // Spawns every particle again, each followed by a random phase, so the trail starts full.
  void resetParticles() override;
  // Spawns one particle at the tail with u = 2r - 1 across it (one draw).
  void respawn(ExhaustParticle& particle);

  // Moves the particles, fades them by their phase before this tick's advance and spawns again
  // those whose life is over. Neither the state clock nor children tick.
  void tick(double time, double dt) override;
  // Every particle.
  void render() override;

  std::array<ExhaustParticle, PARTICLE_COUNT> particles;
  std::int32_t particleCount = PARTICLE_COUNT;
};
