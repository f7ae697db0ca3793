#pragma once
// The UFO tentacle whose gun ("lasergun:2") fires an egg of the egg ships' sprite at 200 units per second, and
// "tubePop". Every machine makes the shot in the fire call's body, so it has the same UID everywhere; the effects and
// sound are the clients' and are heard at the gun, not at the muzzle.

#include <cstdint>

#include "core/MathUtils.h"
#include "core/RuntimeClass.h"
#include "enemy/boss/UfoTentacle.h"

class TentacleC : public UfoTentacle {
  XAF_DECLARE_CLASS(TentacleC)

 public:
  // The muzzle lies this far along the aim from the gun.
  static constexpr float MUZZLE = 20.0f;
  static constexpr float EGG_SPEED = 200.0f;

  // The gun's sprite.
  TentacleC();

  void local_fire(const Vector3f& from, float angle) override;
};
