/*
 * Keeps one plasma beam as the weapon's child and rebuilds it on each power-level call.
 * local_setPowerLevel stores the level, deletes the old child, then adds a beam with the damage
 * and width that beam reads from the table.
 */
#include "player/WeaponPlasma.h"

#include "core/Vector3f.h"
#include "player/BulletPlasma.h"
#include "player/PowerLevelRow.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(WeaponPlasma, WeaponChain, 0x05424628)

namespace {

// By powerLevelRow: levels 0 to 9, the band 10 to 19, and 20 and above.
constexpr WeaponPlasma::Beam LEVEL_ROWS[POWER_LEVEL_ROWS] = {
    {200, 0.3f},  {400, 0.4f},   {550, 0.5f},  {700, 0.6f},   {800, 0.7f},  {900, 0.75f},
    {1000, 0.8f}, {1100, 0.85f}, {1200, 0.9f}, {1300, 0.95f}, {1400, 1.0f}, {1600, 1.25f},
};

}  // namespace

std::optional<WeaponPlasma::Beam> WeaponPlasma::beam(std::int32_t level) {
  const std::int32_t row = powerLevelRow(level);
  if (row < 0) return std::nullopt;
  return LEVEL_ROWS[row];
}

WeaponPlasma::WeaponPlasma() { applyType(WEAPON_PLASMA); }

void WeaponPlasma::local_setPowerLevel(std::int32_t level) {
  Weapon::local_setPowerLevel(level);
  // Must come before the new beam is added, or it would be deleted too.
  rpcDeleteChildren();
  // Below level 0 the weapon is left without a beam.
  if (const std::optional<Beam> row = beam(level)) {
    addChainShot([]() -> BulletChain* { return new BulletPlasma; }, Vector3f(MUZZLE_X, MUZZLE_Y, 0.0f), AIM_ANGLE,
                 CONE_ANGLE, row->damage, row->widthFactor);
  }
}
