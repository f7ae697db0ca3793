#pragma once
// The fork (type 6): pairs of shots whose fan opens and closes again over a cycle of four fires,
// parallel on every fourth; at level 0 the single shot sweeps from side to side instead. The
// cycle follows the replicated fire counter. Each fire pushes the ship back and plays the weapon's
// sound, higher with the level.

#include <cstdint>
#include <vector>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "player/Weapon.h"

class Packet;

class WeaponFork : public Weapon {
  XAF_DECLARE_CLASS(WeaponFork)

 public:
  // One shot of a fire: its class, offset from the fire position and heading.
  struct Shot {
    bool bStrong;  // BulletForkB rather than BulletFork
    float dx;
    float dy;
    float angle;  // radians, pi/2 straight up
  };
  // The shots of one fire at the level and fire count, in creation order (none below level 0).
  static std::vector<Shot> pattern(std::int32_t level, std::int32_t counter);
  // The pitch offset of the fire sound: -0.25 at level 0 up to +0.25 at 10 and above.
  static float soundPitch(std::int32_t level);

  // The row of type 6.
  WeaponFork();

  // The Weapon fields, then shotCounter.
  void serializeFields(Packet& packet) override;
  // Every machine: the shots of the level and count into the controller's shot layer, the recoil,
  // one more fire counted, the sound.
  void local_fire(const Vector3f& position) override;

  // --- fields ---
  std::int32_t shotCounter = 0;  // fire bodies run so far
};
