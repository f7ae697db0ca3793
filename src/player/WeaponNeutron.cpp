/*
 * Fires a fixed volley chosen by the power level alone. local_fire takes the rows from pattern,
 * creates one shot per row in the shot layer for the weapon's owner, then recoils the ship and
 * plays the sound at the level's pitch. No state is kept between fires, so two volleys at one
 * level have the same layout.
 */
#include "player/WeaponNeutron.h"

#include "core/ClientSideScope.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/MathUtils.h"
#include "core/ResourceManager.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/BulletNeutron.h"
#include "player/BulletNeutronA.h"
#include "player/BulletNeutronB.h"
#include "player/GameControllerInterface.h"
#include "player/PlayerObject.h"
#include "runtime/Sound.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(WeaponNeutron, Weapon, 0x04ad0335)

namespace {

constexpr float STRAIGHT_UP = 1.5707964f;

using Shot = WeaponNeutron::Shot;
constexpr WeaponNeutron::Kind N = WeaponNeutron::SHOT;
constexpr WeaponNeutron::Kind A = WeaponNeutron::SHOT_A;
constexpr WeaponNeutron::Kind B = WeaponNeutron::SHOT_B;

// By level: 0 to 9, the band 10 to 19, then 20 and above.
const std::vector<Shot> VOLLEYS[12] = {
    {{N, 0, 0}},
    {{A, 0, 0}},
    {{N, 10, -5}, {N, -10, -5}},
    {{A, 0, 0}, {N, 14, -5}, {N, -14, -5}},
    {{N, 0, 0}, {A, 14, -5}, {A, -14, -5}},
    {{A, 0, 0}, {A, 14, -5}, {A, -14, -5}},
    {{B, 0, 0}, {A, 14, -5}, {A, -14, -5}},
    {{A, 0, 0}, {B, 14, -5}, {B, -14, -5}},
    {{B, 0, 5}, {A, 14, -5}, {A, -14, -5}, {N, 24, -10}, {N, -24, -10}},
    {{B, 0, 5}, {A, 14, -5}, {A, -14, -5}, {A, 24, -10}, {A, -24, -10}},
    {{B, 0, 5}, {B, 14, -5}, {B, -14, -5}, {A, 24, -10}, {A, -24, -10}},
    {{B, 0, 5}, {B, 14, -5}, {B, -14, -5}, {B, 26, -10}, {B, -26, -10}},
};

constexpr float RECOIL = -16.0f;
constexpr float RECOIL_DECAY = 4.0f;

}  // namespace

std::vector<WeaponNeutron::Shot> WeaponNeutron::pattern(std::int32_t level) {
  if (level < 0) return {};
  // Levels 0 to 9 index their own row; 10 to 19 share row 10 and everything above shares row 11.
  // Level 15 therefore fires the same five shots as level 10. The row is returned as a copy, so
  // callers cannot alter the table.
  return VOLLEYS[level < 10 ? level : level < 20 ? 10 : 11];
}

float WeaponNeutron::soundPitch(std::int32_t level) {
  // The middle of the range, level 5, gives an offset of 0.
  return remapClamped(-0.25f, 0.25f, 0.0f, 10.0f, static_cast<float>(level));
}

WeaponNeutron::WeaponNeutron() { applyType(WEAPON_NEUTRON); }

void WeaponNeutron::local_fire(const Vector3f& position) {
  XafBase* player = getOwner();
  for (const Shot& row : pattern(powerLevel)) {
    const auto make = [&]() -> BulletNeutron* {
      // A kind that is neither B nor A falls through to the plain shot.
      return row.kind == B ? new BulletNeutronB : row.kind == A ? new BulletNeutronA : new BulletNeutron;
    };
    createObjectMadeBy(GC->playerShotLayer, make, [&](BulletNeutron& made) {
      made.construct(player, position + Vector3f(row.dx, row.dy, 0.0f), STRAIGHT_UP);
    });
  }
  // The recoil comes once per volley, however many shots it has, and is skipped when there is no
  // ship.
  if (PlayerObject* ship = getShip()) ship->recoil(RECOIL, RECOIL_DECAY);
  playFireSound(u"greenWeaponSound", position, soundPitch(powerLevel));
}
