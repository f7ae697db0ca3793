#pragma once
// The UFO tentacle whose gun ("lasergun:1") fires a red tapered beam of one second that keeps this tentacle as its
// source, with a red flare at the muzzle (the beam makes its own sound). Every machine makes the shot in the fire
// call's body, so it has the same UID everywhere; the effects and sound are the clients' and are heard at the gun, not
// at the muzzle.

#include <cstdint>

#include "core/MathUtils.h"
#include "core/RuntimeClass.h"
#include "enemy/boss/UfoTentacle.h"

class TentacleB : public UfoTentacle {
  XAF_DECLARE_CLASS(TentacleB)

 public:
  // The muzzle lies this far along the aim from the gun.
  static constexpr float MUZZLE = 84.0f;
  // The beam's widest opening and its life per second.
  static constexpr float CONE = FULL_TURN / 32.0f;
  static constexpr double BEAM_RATE = 1.0;
  static constexpr std::uint32_t FLARE_COLOUR = 0xffff0000;

  // The gun's sprite.
  TentacleB();

  void local_fire(const Vector3f& from, float angle) override;
};
