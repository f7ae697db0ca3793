#pragma once
// The UFO tentacle whose gun ("lasergun:0") fires a thick laser ray at 200 units per second, with a green spray at the
// muzzle (detail high) and "zap2". Every machine makes the shot in the fire call's body, so it has the same UID
// everywhere; the effects and sound are the clients' and are heard at the gun, not at the muzzle.

#include <cstdint>

#include "core/MathUtils.h"
#include "core/RuntimeClass.h"
#include "enemy/boss/UfoTentacle.h"

class TentacleA : public UfoTentacle {
  XAF_DECLARE_CLASS(TentacleA)

 public:
  // The muzzle lies this far along the aim from the gun.
  static constexpr float MUZZLE = 75.0f;
  static constexpr float RAY_SPEED = 200.0f;
  static constexpr std::int32_t SPRAY_COUNT = 10;
  static constexpr std::uint32_t SPRAY_COLOUR = 0xff40ff00;

  // The gun's sprite.
  TentacleA();

  void local_fire(const Vector3f& from, float angle) override;
};
