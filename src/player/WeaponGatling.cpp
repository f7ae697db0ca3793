/*
 * Builds each fire's rays from two numbers, the power level and the fire count. local_fire asks
 * pattern for the rows, creates one ray per row in the shot layer, then recoils the ship, advances
 * shotCounter and plays the sound. The count travels with the weapon's fields because the barrel
 * offsets depend on it: machines with different counts would place their rays differently.
 */
#include "player/WeaponGatling.h"

#include "core/ClientSideScope.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/MathUtils.h"
#include "core/ResourceManager.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/BulletGatling.h"
#include "player/BulletGatlingA.h"
#include "player/BulletGatlingB.h"
#include "player/FireCycle.h"
#include "player/GameControllerInterface.h"
#include "player/PlayerObject.h"
#include "render/Flare.h"
#include "runtime/Sound.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(WeaponGatling, Weapon, 0xe06a1570)

namespace {

constexpr float STRAIGHT_UP = 1.5707964f;

using Kind = WeaponGatling::Kind;
using Shot = WeaponGatling::Shot;
constexpr Kind G = WeaponGatling::RAY;
constexpr Kind GA = WeaponGatling::RAY_A;
constexpr Kind GB = WeaponGatling::RAY_B;

// The barrels of the four-barrel rows.
enum Barrel { INNER_LEFT, INNER_RIGHT, OUTER_LEFT, OUTER_RIGHT };
// The classes of the four barrels by level, 3 to 9 and then the row that replaces them from 10.
const Kind BARREL_ROWS[8][4] = {
    {G, G, G, G},     {GA, G, G, G},    {GA, GA, G, G},   {GA, GA, GA, G},
    {GA, GA, GA, GA}, {GB, GA, GA, GA}, {GB, GB, GA, GA}, {GB, GB, GB, GB},
};

constexpr float RECOIL = -8.0f;
constexpr float RECOIL_DECAY = 4.0f;

}  // namespace

std::vector<WeaponGatling::Shot> WeaponGatling::pattern(std::int32_t level, std::int32_t counter) {
  if (level < 0) return {};
  const float side = static_cast<float>(FireCycle::side(counter));
  const float wobble = static_cast<float>(FireCycle::wobble(counter));
  // The barrels step outwards on odd counts and back on even ones; the centre barrel wobbles.
  const float inner = 10.0f + 2.0f * side;
  const float outer = 18.0f + 2.0f * side;
  // Only the offset of this shot is shared: level 2 fires it as the weakest ray, while level 20
  // takes its position for a strongest ray.
  const Shot centre{G, 2.0f * wobble, 10.0f};
  const Shot barrels[4] = {{G, -inner, 10.0f}, {G, inner, 10.0f}, {G, -outer, -15.0f}, {G, outer, -15.0f}};
  std::vector<Shot> shots;
  if (level == 0) {
    shots.push_back({G, 10.0f * side, 10.0f});
  } else if (level == 1) {
    shots = {barrels[INNER_LEFT], barrels[INNER_RIGHT]};
  } else if (level == 2) {
    shots = {centre, barrels[INNER_LEFT], barrels[INNER_RIGHT]};
  } else {
    // Levels 3 to 9 take rows 0 to 6, and every level from 10 on takes row 7. Level 7, for
    // example, reads row 4, four rays of the middle class.
    const Kind* kinds = BARREL_ROWS[level < 10 ? level - 3 : 7];
    for (int barrel = INNER_LEFT; barrel <= OUTER_RIGHT; ++barrel)
      shots.push_back({kinds[barrel], barrels[barrel].dx, barrels[barrel].dy});
  }
  // Added to the four barrels rather than replacing them, so level 20 fires five rays, all of the
  // strongest class.
  if (level >= 20) shots.push_back({GB, centre.dx, centre.dy});
  return shots;
}

float WeaponGatling::soundPitch(std::int32_t level) {
  return remapClamped(0.0f, 0.5f, 0.0f, 5.0f, static_cast<float>(level));
}

WeaponGatling::WeaponGatling() { applyType(WEAPON_GATLING); }

void WeaponGatling::serializeFields(Packet& packet) { FireCycle::serializeFields(*this, packet, shotCounter); }

void WeaponGatling::local_fire(const Vector3f& position) {
  XafBase* player = getOwner();
  // The count is read here before it is advanced below, so the first fire uses count 0. Below
  // level 0 there are no rows, yet the recoil, the count and the sound still follow.
  for (const Shot& row : pattern(powerLevel, shotCounter)) {
    const auto make = [&]() -> BulletGatling* {
      return row.kind == GB ? new BulletGatlingB : row.kind == GA ? new BulletGatlingA : new BulletGatling;
    };
    createObjectMadeBy(GC->playerShotLayer, make, [&](BulletGatling& made) {
      made.construct(player, position + Vector3f(row.dx, row.dy, 0.0f), STRAIGHT_UP, RAY_SPEED);
    });
  }
  // Without a ship only the recoil is skipped; the count must still advance to keep the barrel
  // cycle moving.
  if (PlayerObject* ship = getShip()) ship->recoil(RECOIL, RECOIL_DECAY);
  shotCounter = FireCycle::next(shotCounter);
  playFireSound(u"gatlingSound", position, soundPitch(powerLevel));
  // The scope object is declared in the condition so that it lives until the flare has been added.
  if (ClientSideScope side; side.runs()) {
    // Each client's own flare, in the layer of the beams: it is never replicated.
    GC->weaponEffectLayer->addChild(
        new Flare(position.x, position.y, position.z, UColor(FLARE_COLOUR), FLARE_SIZE, 0, FLARE_RATE));
  }
}
