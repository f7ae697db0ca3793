#include "player/WeaponLightning.h"

#include "core/Vector3f.h"
#include "player/BulletLightning.h"
#include "player/PowerLevelRow.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(WeaponLightning, WeaponChain, 0x5a7f79ce)

namespace {

// Straight ahead, and one step to the right and to the left.
constexpr float A0 = 1.5707964f;
constexpr float RIGHT = 1.4726216f, LEFT = 1.6689712f;

struct Row {
  std::int32_t shape;   // 0 the centre bolt, 1 the pair, 2 the centre bolt and the wide pair
  std::int32_t damage;  // of each bolt
  float widthFactor;
};

// By powerLevelRow: levels 0 to 9, the band 10 to 19, and 20 and above.
constexpr Row LEVEL_ROWS[POWER_LEVEL_ROWS] = {
    {0, 40, 0.5f},  {0, 90, 0.6f},  {0, 150, 0.7f}, {0, 220, 0.8f}, {0, 300, 0.9f}, {0, 390, 1.0f},
    {1, 245, 0.6f}, {1, 300, 0.7f}, {1, 360, 0.8f}, {1, 425, 0.9f}, {1, 495, 1.0f}, {2, 500, 1.0f},
};

}  // namespace

std::vector<WeaponLightning::Bolt> WeaponLightning::bolts(std::int32_t level) {
  const std::int32_t index = powerLevelRow(level);
  if (index < 0) return {};
  const Row& row = LEVEL_ROWS[index];
  switch (row.shape) {
    case 0:
      return {{0, 20, A0, row.damage, row.widthFactor}};
    case 1:
      return {{10, 10, RIGHT, row.damage, row.widthFactor}, {-10, 10, LEFT, row.damage, row.widthFactor}};
    default:
      return {{0, 20, A0, row.damage, row.widthFactor},
              {18, -15, RIGHT, row.damage, row.widthFactor},
              {-18, -15, LEFT, row.damage, row.widthFactor}};
  }
}

WeaponLightning::WeaponLightning() { applyType(WEAPON_LIGHTNING); }

void WeaponLightning::local_setPowerLevel(std::int32_t level) {
  Weapon::local_setPowerLevel(level);
  rpcDeleteChildren();
  for (const Bolt& row : bolts(level)) {
    addChainShot([]() -> BulletChain* { return new BulletLightning; }, Vector3f(row.x, row.y, 0.0f), row.aimAngle,
                 CONE_ANGLE, row.damage, row.widthFactor);
  }
}
