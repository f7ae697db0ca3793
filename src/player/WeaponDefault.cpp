/*
 * Fires the default weapon's fan of pellets. The power level selects a row of shots from a table,
 * and local_fire creates one bullet per entry, offset from the fire position. It then pushes the
 * ship back and plays a sound whose pitch comes from the same level.
 */
#include "player/WeaponDefault.h"

#include "core/ClientSideScope.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/MathUtils.h"
#include "core/ResourceManager.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/BulletDefault.h"
#include "player/BulletDefaultB.h"
#include "player/GameControllerInterface.h"
#include "player/PlayerObject.h"
#include "runtime/Sound.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(WeaponDefault, Weapon, 0x01ccd54f)

namespace {

// The headings of the fan: straight up and 1, 2 and 3 steps of pi/32 to either side.
constexpr float A0 = 1.5707964f;
// One step is about 0.0981748, so AM1 is 1.5707964 - 0.0981748 = 1.4726216. Angles below pi/2 lean
// towards +x, which is why the AM headings go with positive dx and the fan opens outwards.
constexpr float AM1 = 1.4726216f, AP1 = 1.6689712f;
constexpr float AM2 = 1.3744469f, AP2 = 1.7671459f;
constexpr float AM3 = 1.2762721f, AP3 = 1.8653207f;

using Shot = WeaponDefault::Shot;
// These fill bStrong in the rows below and so choose the bullet class.
constexpr bool A = false;  // BulletDefault
constexpr bool B = true;   // BulletDefaultB

// The rows for levels 0 to 9, then the row that replaces them from level 10.
const std::vector<Shot> LEVEL_ROWS[11] = {
    {{A, 0, 0, A0}},
    {{A, 7, 0, A0}, {A, -7, 0, A0}},
    {{A, 0, 0, A0}, {A, 10, -5, A0}, {A, -10, -5, A0}},
    {{A, 0, 0, A0}, {A, 10, -5, AM1}, {A, -10, -5, AP1}},
    {{B, 0, 0, A0}, {A, 10, -5, AM1}, {A, -10, -5, AP1}},
    {{A, 0, 0, A0}, {A, 10, -5, AM1}, {A, -10, -5, AP1}, {A, 20, -10, AM2}, {A, -20, -10, AP2}},
    {{B, 0, 0, A0}, {A, 10, -5, AM1}, {A, -10, -5, AP1}, {A, 20, -10, AM2}, {A, -20, -10, AP2}},
    {{A, 0, 0, A0}, {B, 10, -5, AM1}, {B, -10, -5, AP1}, {A, 20, -10, AM2}, {A, -20, -10, AP2}},
    {{B, 0, 0, A0}, {B, 10, -5, AM1}, {B, -10, -5, AP1}, {A, 20, -10, AM2}, {A, -20, -10, AP2}},
    {{A, 0, 0, A0}, {B, 10, -5, AM1}, {B, -10, -5, AP1}, {B, 20, -10, AM2}, {B, -20, -10, AP2}},
    {{B, 0, 0, A0}, {B, 10, -5, AM1}, {B, -10, -5, AP1}, {B, 20, -10, AM2}, {B, -20, -10, AP2}},
};
// Added after the level-10 row from level 20: two more from the outer points, wider.
const std::vector<Shot> LEVEL_20_EXTRA = {{B, 20, -10, AM3}, {B, -20, -10, AP3}};

constexpr float RECOIL = -16.0f;
constexpr float RECOIL_DECAY = 4.0f;

}  // namespace

std::vector<WeaponDefault::Shot> WeaponDefault::pattern(std::int32_t level) {
  if (level < 0) return {};
  // A copy, so the insert below leaves the table unchanged. Level 7 takes row 7 and level 14 takes
  // row 10; level 25 takes row 10 and the two extras, seven shots in all.
  std::vector<Shot> shots = LEVEL_ROWS[level < 10 ? level : 10];
  if (level >= 20) shots.insert(shots.end(), LEVEL_20_EXTRA.begin(), LEVEL_20_EXTRA.end());
  return shots;
}

float WeaponDefault::soundPitch(std::int32_t level) {
  // Linear between the ends: level 2 gives -0.15, level 5 gives 0, and level 15 is clamped to
  // 0.25.
  return remapClamped(-0.25f, 0.25f, 0.0f, 10.0f, static_cast<float>(level));
}

WeaponDefault::WeaponDefault() { applyType(WEAPON_DEFAULT); }

void WeaponDefault::local_fire(const Vector3f& position) {
  XafBase* player = getOwner();
  // Below level 0 the pattern is empty and no bullet is made, yet the recoil and the sound still
  // follow.
  for (const Shot& row : pattern(powerLevel)) {
    const auto make = [&]() -> BulletDefault* { return row.bStrong ? new BulletDefaultB : new BulletDefault; };
    // GC is used without a null test, so a controller must exist whenever there are shots to
    // create.
    createObjectMadeBy(GC->playerShotLayer, make, [&](BulletDefault& made) {
      // At level 1 a fire at x 100 makes pellets at 107 and 93, both heading straight up.
      made.construct(player, position + Vector3f(row.dx, row.dy, 0.0f), row.angle);
    });
  }
  if (PlayerObject* ship = getShip()) ship->recoil(RECOIL, RECOIL_DECAY);
  playFireSound(u"defaultWeaponSound", position, soundPitch(powerLevel));
}
