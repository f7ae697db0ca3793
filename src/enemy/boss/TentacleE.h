#pragma once
// The UFO tentacle whose gun ("lasergun:4") fires a purple bolt at 384 units per second, with a purple flare at the
// muzzle and "zap3". Every machine makes the shot in the fire call's body, so it has the same UID everywhere; the
// effects and sound are the clients' and are heard at the gun, not at the muzzle.

#include <cstdint>

#include "core/MathUtils.h"
#include "core/RuntimeClass.h"
#include "enemy/boss/UfoTentacle.h"

class TentacleE : public UfoTentacle {
  XAF_DECLARE_CLASS(TentacleE)

 public:
  // The muzzle lies this far along the aim from the gun.
  static constexpr float MUZZLE = 60.0f;
  static constexpr float BOLT_SPEED = 384.0f;
  static constexpr std::uint32_t FLARE_COLOUR = 0xff8000ff;

  // The gun's sprite.
  TentacleE();

  void local_fire(const Vector3f& from, float angle) override;
};
