#pragma once
// The laser (type 2): a fixed set of beams, the weapon's children, that stays alive as long as the
// power level does. Each shot that the server's fire decision pays for sends the fire call (the
// laser sound on the clients, higher with the level), makes every beam strike at once and pushes
// the ship back. Every power-level call, the same level included, deletes the beams and builds the
// level's set anew on every machine, so the beams take new UIDs everywhere.
//
// The beams come in four grades (BulletLaser, BulletLaserA, B, C). The centre beam grows through
// the grades over levels 0 to 3; levels 4 to 7 add an inner pair that grows the same way, and
// levels 8, 9, 10 and 20 an outer pair of the weakest to the strongest grade.

#include <cstdint>
#include <vector>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "player/Weapon.h"

class BulletLaser;

class WeaponLaser : public Weapon {
  XAF_DECLARE_CLASS(WeaponLaser)

 public:
  static constexpr float RECOIL = -8.0f;
  static constexpr float RECOIL_DECAY = 4.0f;

  // One beam of a level's set.
  struct Beam {
    std::int32_t grade;  // 0 BulletLaser, 1 BulletLaserA, 2 BulletLaserB, 3 BulletLaserC
    float x;             // muzzle offset in the ship's frame, y ahead
    float y;
    float angle;  // radians, pi/2 straight ahead
  };
  // The beams of a level, in creation order (none below level 0).
  static std::vector<Beam> beams(std::int32_t level);
  // A new, unregistered beam of the grade.
  static BulletLaser* makeBeam(std::int32_t grade);
  // The pitch offset of the laser sound: -0.25 at level 0 up to +0.25 at 10 and above.
  static float soundPitch(std::int32_t level);

  // The row of type 2.
  WeaponLaser();

  // --- operations replaced ---
  // Server: the fire call at the ship, every beam strikes in child order, the ship recoils.
  void fire() override;
  // Every machine: the laser sound at the position, on clients only. No shot is made.
  void local_fire(const Vector3f& position) override;
  // Every machine: the level, then the old beams go and the level's beams are built.
  void local_setPowerLevel(std::int32_t level) override;
};
