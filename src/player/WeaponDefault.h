#pragma once
// The weapon every ship starts with (type 0): straight pellets in a fan that widens with the power
// level, one at level 0 up to five at 5 to 9, five stronger ones from 10 and seven from 20. Each
// fire pushes the ship back and plays the weapon's sound, higher with the level.

#include <cstdint>
#include <vector>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "player/Weapon.h"

class WeaponDefault : public Weapon {
  XAF_DECLARE_CLASS(WeaponDefault)

 public:
  // One shot of a pattern row: its class, offset from the fire position and heading.
  struct Shot {
    bool bStrong;  // BulletDefaultB rather than BulletDefault
    float dx;
    float dy;
    float angle;  // radians, pi/2 straight up
  };
  // The shots of one fire at the level, in creation order (none below level 0).
  static std::vector<Shot> pattern(std::int32_t level);
  // The pitch offset of the fire sound at the level: -0.25 at 0 up to +0.25 at 10 and above.
  static float soundPitch(std::int32_t level);

  // The row of type 0.
  WeaponDefault();

  // Every machine: the level's shots into the controller's shot layer, the recoil, the sound.
  void local_fire(const Vector3f& position) override;
};
