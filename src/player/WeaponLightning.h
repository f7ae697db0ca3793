#pragma once
// The lightning gun (type 4), a chain weapon: its lightning bolts are the weapon's children, each
// with its muzzle, aim, damage and width for the power level. One centre bolt grows in damage and
// width over levels 0 to 5; from level 6 a pair of bolts fanning outwards takes its place and grows
// again; from level 20 the centre bolt returns beside a wider pair. Every cone opens pi/16.

#include <cstdint>
#include <vector>

#include "core/RuntimeClass.h"
#include "player/WeaponChain.h"

class WeaponLightning : public WeaponChain {
  XAF_DECLARE_CLASS(WeaponLightning)

 public:
  // The full opening of every bolt's cone, radians.
  static constexpr float CONE_ANGLE = 0.19634955f;

  // One bolt of a level's set.
  struct Bolt {
    float x;  // muzzle offset in the ship's frame, y ahead
    float y;
    float aimAngle;  // radians, pi/2 straight ahead
    std::int32_t damage;
    float widthFactor;
  };
  // The bolts of a level, in creation order (none below level 0).
  static std::vector<Bolt> bolts(std::int32_t level);

  // The row of type 4.
  WeaponLightning();

  // Every machine: the level, then the old bolts go and the level's bolts are built, inactive.
  void local_setPowerLevel(std::int32_t level) override;
};
