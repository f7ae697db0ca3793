#pragma once
// The gatling (type 3), the fastest-firing weapon: rays straight up from barrels that step outwards
// and inwards by 2 units from fire to fire, following the replicated fire counter; at level 0 the
// single barrel switches sides. Each fire pushes the ship back a little and, on clients only,
// plays the weapon's sound and shows a small muzzle flare.

#include <cstdint>
#include <vector>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "player/Weapon.h"

class Packet;

class WeaponGatling : public Weapon {
  XAF_DECLARE_CLASS(WeaponGatling)

 public:
  // The three ray classes, weakest first.
  enum Kind { RAY, RAY_A, RAY_B };
  // One shot of a fire: its class and offset from the fire position; every ray flies straight up.
  struct Shot {
    Kind kind;  // BulletGatling, BulletGatlingA, BulletGatlingB
    float dx;
    float dy;
  };
  static constexpr float RAY_SPEED = 1000.0f;
  // The muzzle flare: its colour (ARGB), size and life per second.
  static constexpr std::uint32_t FLARE_COLOUR = 0xff0080ff;
  static constexpr float FLARE_SIZE = 2.0f;
  static constexpr double FLARE_RATE = 12.0;

  // The shots of one fire at the level and fire count, in creation order (none below level 0).
  static std::vector<Shot> pattern(std::int32_t level, std::int32_t counter);
  // The pitch offset of the fire sound: 0 at level 0 up to +0.5 at 5 and above.
  static float soundPitch(std::int32_t level);

  // The row of type 3.
  WeaponGatling();

  // The Weapon fields, then shotCounter.
  void serializeFields(Packet& packet) override;
  // Every machine: the rays of the level and count into the controller's shot layer, the recoil,
  // one more fire counted; on clients the sound and the flare.
  void local_fire(const Vector3f& position) override;

  // --- fields ---
  std::int32_t shotCounter = 0;  // fire bodies run so far
};
