#include "player/WeaponLaser.h"

#include "core/ChildIterator.h"
#include "core/ClientSideScope.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/MathUtils.h"
#include "core/ResourceManager.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/BulletLaser.h"
#include "player/BulletLaserA.h"
#include "player/BulletLaserB.h"
#include "player/BulletLaserC.h"
#include "player/PlayerObject.h"
#include "player/PowerLevelRow.h"
#include "runtime/Sound.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(WeaponLaser, Weapon, 0xd14f0981)

namespace {

// Straight ahead, and one and two steps outwards for the inner and the outer pair.
constexpr float A0 = 1.5707964f;
constexpr float INNER_RIGHT = 1.5462527f, INNER_LEFT = 1.5953400f;
constexpr float OUTER_RIGHT = 1.5217090f, OUTER_LEFT = 1.6198838f;

using Beam = WeaponLaser::Beam;

// The centre beam alone, of the grade.
std::vector<Beam> centre(std::int32_t grade) { return {{grade, 0, 12, A0}}; }
// The inner pair of the grade and the strongest centre beam.
std::vector<Beam> inner(std::int32_t grade) {
  return {{grade, 10, 5, INNER_RIGHT}, {grade, -10, 5, INNER_LEFT}, {3, 0, 12, A0}};
}
// The outer pair of the grade, then the strongest inner pair and centre beam.
std::vector<Beam> outer(std::int32_t grade) {
  return {{grade, 20, -10, OUTER_RIGHT},
          {grade, -20, -10, OUTER_LEFT},
          {3, 10, 5, INNER_RIGHT},
          {3, -10, 5, INNER_LEFT},
          {3, 0, 12, A0}};
}

// By powerLevelRow: levels 0 to 9, the band 10 to 19, and 20 and above.
const std::vector<Beam> LEVEL_ROWS[POWER_LEVEL_ROWS] = {
    centre(0), centre(1), centre(2), centre(3), inner(0), inner(1),
    inner(2),  inner(3),  outer(0),  outer(1),  outer(2), outer(3),
};

}  // namespace

std::vector<WeaponLaser::Beam> WeaponLaser::beams(std::int32_t level) {
  const std::int32_t row = powerLevelRow(level);
  return row < 0 ? std::vector<Beam>{} : LEVEL_ROWS[row];
}

BulletLaser* WeaponLaser::makeBeam(std::int32_t grade) {
  switch (grade) {
    case 1:
      return new BulletLaserA;
    case 2:
      return new BulletLaserB;
    case 3:
      return new BulletLaserC;
    default:
      return new BulletLaser;
  }
}

float WeaponLaser::soundPitch(std::int32_t level) {
  return remapClamped(-0.25f, 0.25f, 0.0f, 10.0f, static_cast<float>(level));
}

WeaponLaser::WeaponLaser() { applyType(WEAPON_LASER); }

void WeaponLaser::fire() {
  Weapon::fire();
  for (ChildIterator it(this, 0); !it.bDone; it.next())
    if (auto* beam = dynamic_cast<BulletLaser*>(static_cast<XafBase*>(it.current))) beam->strike();
  if (PlayerObject* ship = getShip()) ship->recoil(RECOIL, RECOIL_DECAY);
}

void WeaponLaser::local_fire(const Vector3f& position) {
  playFireSound(u"laserWeaponSound", position, soundPitch(powerLevel));
}

void WeaponLaser::local_setPowerLevel(std::int32_t level) {
  Weapon::local_setPowerLevel(level);
  rpcDeleteChildren();
  XafBase* player = getOwner();
  for (const Beam& row : beams(level)) {
    createObjectMadeBy(
        this, [&] { return makeBeam(row.grade); },
        [&](BulletLaser& beam) { beam.construct(player, Vector3f(row.x, row.y, 0.0f), row.angle); });
  }
}
