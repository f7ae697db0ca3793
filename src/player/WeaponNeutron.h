#pragma once
// The neutron gun (type 1): volleys of straight shots that fly ahead of the ship; the power level
// decides how many shots a volley has, where they start and which of the three neutron shots each
// one is. Each volley pushes the ship back and plays the neutron sound, higher with the level.

#include <cstdint>
#include <vector>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "player/Weapon.h"

class WeaponNeutron : public Weapon {
  XAF_DECLARE_CLASS(WeaponNeutron)

 public:
  // The three shot classes, weakest first.
  enum Kind { SHOT, SHOT_A, SHOT_B };
  // One shot of a volley: its class and offset from the fire position; every shot flies straight up.
  struct Shot {
    Kind kind;  // BulletNeutron, BulletNeutronA, BulletNeutronB
    float dx;
    float dy;
  };
  // The shots of one volley at the level, in creation order (none below level 0).
  static std::vector<Shot> pattern(std::int32_t level);
  // The pitch offset of the volley's sound: -0.25 at level 0 up to +0.25 at 10 and above.
  static float soundPitch(std::int32_t level);

  // The row of type 1.
  WeaponNeutron();

  // Every machine: the volley into the controller's shot layer, the recoil, the sound.
  void local_fire(const Vector3f& position) override;
};
