#include "player/WeaponFork.h"

#include <numbers>

#include "core/ClientSideScope.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/MathUtils.h"
#include "core/ResourceManager.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/BulletFork.h"
#include "player/BulletForkB.h"
#include "player/FireCycle.h"
#include "player/GameControllerInterface.h"
#include "player/PlayerObject.h"
#include "runtime/Sound.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(WeaponFork, Weapon, 0x91f7945c)

namespace {

constexpr double PI = std::numbers::pi;
constexpr float STRAIGHT_UP = 1.5707964f;

// One pair of a row: its class, the +dx shot's offset (its partner is mirrored) and its width
// factor, the multiple of pi/64 by which the pair opens per step of the cycle.
struct Pair {
  bool bStrong;
  float dx;
  float dy;
  int width;
};
// A row: the centre shot, when there is one, then its pairs from the inside out.
struct Row {
  enum Centre { NONE, WEAK, STRONG } centre;
  std::vector<Pair> pairs;
};

constexpr bool A = false;  // BulletFork
constexpr bool B = true;   // BulletForkB

// By level: 1 to 9, then the row that replaces them from level 10. Level 0 fires the single sweeping
// shot instead of a row.
const Row LEVEL_ROWS[11] = {
    {Row::NONE, {}},
    {Row::NONE, {{A, 7, 0, 1}}},
    {Row::WEAK, {{A, 10, -5, 1}}},
    {Row::WEAK, {{A, 10, -5, 2}}},
    {Row::STRONG, {{A, 10, -5, 2}}},
    {Row::WEAK, {{A, 10, -5, 2}, {A, 20, -10, 4}}},
    {Row::STRONG, {{A, 10, -5, 2}, {A, 20, -10, 4}}},
    {Row::WEAK, {{B, 10, -5, 2}, {A, 20, -10, 4}}},
    {Row::STRONG, {{B, 10, -5, 2}, {A, 20, -10, 4}}},
    {Row::WEAK, {{B, 10, -5, 2}, {B, 20, -10, 4}}},
    {Row::STRONG, {{B, 10, -5, 2}, {B, 20, -10, 4}}},
};
// Follows the level-10 row from level 20: the widest pair.
const Pair LEVEL_20_PAIR = {A, 30, -15, 6};

// The heading of one shot of a pair. The pair's rest angle (pi/2 -+ width pi/64) is held as a
// float, and the wobble is then applied in double: the pattern has always been built this way, and
// the rounding shows, so a "parallel" pair is a float step off pi/2 on one side for some widths.
float pairAngle(int width, std::int32_t wobble, bool bRight) {
  const double step = width * PI / 64.0;
  const double turn = width * wobble * PI / 64.0;
  if (bRight) return static_cast<float>(static_cast<double>(static_cast<float>(PI / 2.0 - step)) - turn);
  return static_cast<float>(static_cast<double>(static_cast<float>(PI / 2.0 + step)) + turn);
}

constexpr float RECOIL = -16.0f;
constexpr float RECOIL_DECAY = 4.0f;

}  // namespace

std::vector<WeaponFork::Shot> WeaponFork::pattern(std::int32_t level, std::int32_t counter) {
  if (level < 0) return {};
  const std::int32_t wobble = FireCycle::wobble(counter);
  if (level == 0) return {{A, 0, 0, static_cast<float>(PI / 2.0 + wobble * PI / 64.0)}};
  const Row& row = LEVEL_ROWS[level < 10 ? level : 10];
  std::vector<Pair> pairs = row.pairs;
  if (level >= 20) pairs.push_back(LEVEL_20_PAIR);
  std::vector<Shot> shots;
  if (row.centre != Row::NONE) shots.push_back({row.centre == Row::STRONG, 0, 0, STRAIGHT_UP});
  for (const Pair& pair : pairs) {
    shots.push_back({pair.bStrong, pair.dx, pair.dy, pairAngle(pair.width, wobble, true)});
    shots.push_back({pair.bStrong, -pair.dx, pair.dy, pairAngle(pair.width, wobble, false)});
  }
  return shots;
}

float WeaponFork::soundPitch(std::int32_t level) {
  return remapClamped(-0.25f, 0.25f, 0.0f, 10.0f, static_cast<float>(level));
}

WeaponFork::WeaponFork() { applyType(WEAPON_FORK); }

void WeaponFork::serializeFields(Packet& packet) { FireCycle::serializeFields(*this, packet, shotCounter); }

void WeaponFork::local_fire(const Vector3f& position) {
  XafBase* player = getOwner();
  for (const Shot& row : pattern(powerLevel, shotCounter)) {
    const auto make = [&]() -> BulletFork* { return row.bStrong ? new BulletForkB : new BulletFork; };
    createObjectMadeBy(GC->playerShotLayer, make, [&](BulletFork& made) {
      made.construct(player, position + Vector3f(row.dx, row.dy, 0.0f), row.angle);
    });
  }
  if (PlayerObject* ship = getShip()) ship->recoil(RECOIL, RECOIL_DECAY);
  shotCounter = FireCycle::next(shotCounter);
  playFireSound(u"forkWeaponSound", position, soundPitch(powerLevel));
}
