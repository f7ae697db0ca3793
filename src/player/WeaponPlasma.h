#pragma once
// The plasma gun (type 5), a chain weapon with a single, wide plasma beam as its only child: 20
// pixels ahead of the ship, aiming straight ahead with a cone of pi/8. The power level sets its
// damage and width: the width grows by 0.1 a level to 0.7 at level 4, then by 0.05 to 0.95 at
// level 9, is 1 from level 10 and 1.25 from level 20.

#include <cstdint>
#include <optional>

#include "core/RuntimeClass.h"
#include "player/WeaponChain.h"

class WeaponPlasma : public WeaponChain {
  XAF_DECLARE_CLASS(WeaponPlasma)

 public:
  // The beam's muzzle, aim and cone opening.
  static constexpr float MUZZLE_X = 0.0f;
  static constexpr float MUZZLE_Y = 20.0f;
  static constexpr float AIM_ANGLE = 1.5707964f;
  static constexpr float CONE_ANGLE = 0.39269909f;

  // The beam of a level.
  struct Beam {
    std::int32_t damage;
    float widthFactor;
  };
  // The beam of a level; none below level 0.
  static std::optional<Beam> beam(std::int32_t level);

  // The row of type 5.
  WeaponPlasma();

  // Every machine: the level, then the old beam goes and the level's beam is built, inactive.
  void local_setPowerLevel(std::int32_t level) override;
};
